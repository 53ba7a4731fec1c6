/*
 * Picks the radius in pixels first and converts it to model units only on return, so the scale
 * must be above zero. The preferred size is kept if its expected dark share is high enough;
 * otherwise the closed formula replaces it, and a floor applies in either case.
 */
#include "ElectronSize.h"

#include <algorithm>
#include <cmath>

#include "Pi.h"
#include "SimulationParams.h"

namespace ElectronSize {

// A centre's mean area over a period is pi (R^2 + A^2 / 2).
double centreShare(const SimulationParams &params, double boxWidth, double boxHeight)
{
    const double boxArea = boxWidth * boxHeight;
    if (boxArea <= 0.0)
        return 0.0;
    const double centres = double(params.ionColumns) * double(params.ionRows);
    const double meanArea =
        Pi * (params.ionRadius * params.ionRadius + 0.5 * params.ionAmplitude * params.ionAmplitude);
    // The sum counts overlapping centres twice and may exceed the box; the cap keeps the room left
    // from going negative.
    return std::min(1.0, centres * meanArea / boxArea);
}

double expectedDarkShare(const SimulationParams &params, std::size_t electrons, double boxWidth,
                         double boxHeight, double pixelsPerUnit, double radiusPixels)
{
    const double room = 1.0 - centreShare(params, boxWidth, boxHeight);
    const double roomPixels = room * boxWidth * boxHeight * pixelsPerUnit * pixelsPerUnit;
    if (roomPixels <= 0.0)
        return 0.0;
    const double lit = Pi * radiusPixels * radiusPixels;
    return room * std::exp(-double(electrons) * lit / roomPixels);
}

// Solves room * exp(-N pi r^2 / roomPixels) = DarkShare for r.
double radius(const SimulationParams &params, std::size_t electrons, double boxWidth,
              double boxHeight, double pixelsPerUnit)
{
    double pixels = std::max(PartRadius * pixelsPerUnit, 0.5 * ProjectorPixels);
    const double room = 1.0 - centreShare(params, boxWidth, boxHeight);
    if (electrons > 0 && expectedDarkShare(params, electrons, boxWidth, boxHeight, pixelsPerUnit, pixels) < DarkShare) {
        const double roomPixels = room * boxWidth * boxHeight * pixelsPerUnit * pixelsPerUnit;
        // With no more room than DarkShare the logarithm would be zero or negative, so the radius
        // becomes 0 and the floor below decides. Otherwise, with room 0.9, roomPixels 90000 and
        // 10000 electrons, fill is ln(0.9 / 0.51) = 0.568 and the radius about 1.28 pixels.
        const double fill = room > DarkShare ? std::log(room / DarkShare) : 0.0;
        pixels = std::sqrt(roomPixels * fill / (double(electrons) * Pi));
    }
    return std::max(pixels, 0.5 * LeastPixels) / pixelsPerUnit;
}

} // namespace ElectronSize
