/*
 * Stores the box sides, the cell grid and slightly enlarged bounds on the centres' radii and their
 * growth, against which the header's inline tests compare each flight.
 */
#include "EventScreen.h"

void EventScreen::setUp(const SimulationParams &params, const Wall (&walls)[4], size_t centreCount)
{
    m_grid = CellGrid::of(params);
    m_bottom = walls[0].c;
    m_right = walls[1].c;
    m_top = walls[2].c;
    m_left = walls[3].c;
    m_radiusBound = std::fabs(params.ionRadius) + std::fabs(params.ionAmplitude) + ReachMargin;
    m_growthBound = std::fabs(params.ionAmplitude * params.ionFrequency) * (1.0 + 1e-9);
    m_applies = alongTheAxes(walls) && params.ionColumns > 0 && params.ionRows > 0
                && centreCount == size_t(params.ionColumns) * size_t(params.ionRows) && params.ionDistance > 0.0
                && std::isfinite(params.ionDistance);
    // Left empty where the screen does not apply; mayMeet() indexes both tables unchecked, so
    // applies() has to be asked first.
    m_columnBounds = m_applies ? cellBounds(params.ionDistance, params.ionColumns) : std::vector<double>();
    m_rowBounds = m_applies ? cellBounds(params.ionDistance, params.ionRows) : std::vector<double>();
}
