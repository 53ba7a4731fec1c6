#ifndef ELECTRONSIZE_H
#define ELECTRONSIZE_H

#include <cstddef>

struct SimulationParams;

// How large the electrons are drawn. A disc of 3 model units, white at alpha 0.7, wherever
// that leaves the box dark enough to see the gas in; no less than 4 pixels across where the
// box is shown small, so that a projector shows them. Where the discs would cover so much of
// the box that less than half of it stayed dark (many electrons in a small box), they are
// drawn smaller, down to 2 pixels across: scattered at random over the room the centres
// leave, N discs of lit area a leave a share exp(-N a / room) of that room dark.
namespace ElectronSize {

// The least share of the box that the electrons and the centres leave dark: half, and a
// little for chance clusters of electrons. The rule errs on the dark side: a disc lights
// the pixels whose centres it covers, fewer than its area where it is a few pixels across.
constexpr double DarkShare = 0.51;
constexpr double PartRadius = 3.0;        // model units
constexpr double ProjectorPixels = 4.0;   // across, where 3 units would be fewer
constexpr double LeastPixels = 2.0;       // across, however full the box

// The share of the box the centres cover on average over their pulsation.
double centreShare(const SimulationParams &params, double boxWidth, double boxHeight);
// The radius in model units for `electrons` electrons in a box of boxWidth x boxHeight
// model units shown at pixelsPerUnit (> 0).
double radius(const SimulationParams &params, std::size_t electrons, double boxWidth,
              double boxHeight, double pixelsPerUnit);
// The share of the box that discs of `radiusPixels` leave dark, as the rule above expects.
double expectedDarkShare(const SimulationParams &params, std::size_t electrons,
                         double boxWidth, double boxHeight, double pixelsPerUnit,
                         double radiusPixels);

} // namespace ElectronSize

#endif // ELECTRONSIZE_H
