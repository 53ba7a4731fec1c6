#ifndef EVENTSCREEN_H
#define EVENTSCREEN_H

#include <cmath>
#include <cstddef>
#include <vector>

#include "CentreTerms.h"
#include "Collision.h"
#include "Electron.h"
#include "SimulationParams.h"
#include "StepGeometry.h"
#include "Wall.h"

// The quick screen of the time step. Its one rule: mayMeetEvent() says false only where the
// step's exact search over the same interval finds no event, so an electron it clears may
// fly straight; true promises nothing. It looks only at the side of the box ahead along each
// axis and at the centres of the cells the segment spans, with fewer operations than the
// search. It applies only to a box whose sides lie along the axes with a full grid of
// centres (applies()); elsewhere every electron goes to the search.
class EventScreen
{
public:
    void setUp(const SimulationParams &params, const Wall (&walls)[4], size_t centreCount);
    bool applies() const { return m_applies; }

    // Over a prepared step, with its centres' terms.
    bool mayMeetEvent(const Electron &e, const CentreTerms::Step &step) const;
    // Over the rest of a step after the event last, with the centres' places.
    bool mayMeetEvent(const Electron &e, const Interval &rest, const CentreTerms &centres,
                      const Collision &last) const;

    // Whether the electron certainly meets the centre at no time s of the interval: its
    // segment passes farther from the centre than any radius, or it leaves the centre last
    // struck at least as fast as the centre's radius can grow. Both hold with a margin that
    // rounding cannot close, so the centre's quadratic has no root in the interval either.
    bool outOfReach(const Electron &e, const CircleTerms &centre, size_t index, const Interval &interval,
                    const Collision &last) const;

private:
    // The walls, then the centres of the cells the segment spans, each by mayMeetCentre(index).
    template <typename MayMeetCentre>
    bool mayMeet(const Electron &e, const Interval &interval, MayMeetCentre mayMeetCentre) const;

    // Far above the rounding errors of a centre's quadratic in boxes some thousand units wide,
    // and far below the contact margin.
    static constexpr double ReachMargin = 1e-6;

    CellGrid m_grid;
    double m_left = 0.0;    // the box runs from -m_left to m_right along x,
    double m_right = 0.0;   // from -m_bottom to m_top along y: the sides' c
    double m_bottom = 0.0;
    double m_top = 0.0;
    double m_radiusBound = 0.0;  // above every radius a centre can have, |R0| + |A|
    double m_growthBound = 0.0;  // above every rate of change of a radius, |A omega|
    bool m_applies = false;
    // Where the cells of a column and of a row begin, closed by -inf and +inf.
    std::vector<double> m_columnBounds;
    std::vector<double> m_rowBounds;
};

// On sides along the axes, a x + b y + c and d = a vx + b vy of the search lose their terms
// with a factor 0 (and 1 x = x, -1 x = -x exactly): y + c, c - x, c - y, x + c and
// |d| = |vy|, |vx| are the same values up to the sign of a zero, which neither the magnitudes
// nor a zero distance (never an event) can feel. Where a term 0 v or 0 y is not a number the
// side gives no event anyway. A distance below zero is taken as within reach.
template <typename MayMeetCentre>
inline bool EventScreen::mayMeet(const Electron &e, const Interval &interval, MayMeetCentre mayMeetCentre) const
{
    if (!sideAheadBeyond(e.x, e.vx, m_left, m_right, std::fabs(e.vx) * interval.wallReach))
        return true;
    if (!sideAheadBeyond(e.y, e.vy, m_bottom, m_top, std::fabs(e.vy) * interval.wallReach))
        return true;

    // Most segments end in the cell they start in, which holds the one centre to test.
    const double xe = e.x + e.vx * interval.dt;
    const double ye = e.y + e.vy * interval.dt;
    const int column = cellOf(e.x, m_grid.cellSize, m_grid.lastColumn);
    const int row = cellOf(e.y, m_grid.cellSize, m_grid.lastRow);
    if (liesInCell(xe, &m_columnBounds[size_t(column)]) & liesInCell(ye, &m_rowBounds[size_t(row)]))
        return mayMeetCentre(size_t(column) + size_t(row) * m_grid.columns);

    // A long flight goes to the search, which follows it cell by cell.
    const CellSpan span = cellSpan(m_grid, e.x, e.y, xe, ye);
    if (isLongSpan(span, m_grid.columns))
        return true;
    for (size_t rowStart = span.firstIndex; rowStart <= span.lastIndex; rowStart += m_grid.columns) {
        for (size_t index = rowStart; index <= rowStart + span.rowLength; ++index) {
            if (mayMeetCentre(index))
                return true;
        }
    }
    return false;
}

inline bool EventScreen::mayMeetEvent(const Electron &e, const CentreTerms::Step &step) const
{
    return mayMeet(e, step.interval, [&](size_t index) {
        return rootInInterval(contactRoots(e, squaredSpeed(e), step.centres[index]), step.interval);
    });
}

// Most rests end in the cell they start in, beside the centre just struck. The wall just
// left, a hair away, lies behind the electron and does not count.
inline bool EventScreen::mayMeetEvent(const Electron &e, const Interval &rest, const CentreTerms &centres,
                                      const Collision &last) const
{
    return mayMeet(e, rest, [&](size_t index) { return !outOfReach(e, centres.centre(index), index, rest, last); });
}

// The distance to the centre grows at least at the rate of its start.
inline bool EventScreen::outOfReach(const Electron &e, const CircleTerms &centre, size_t index,
                                    const Interval &interval, const Collision &last) const
{
    const double dx = e.x - centre.x;
    const double dy = e.y - centre.y;
    const double outwards = dx * e.vx + dy * e.vy;
    const double latest = interval.latestEventTime;
    if (long(index) == last.ion) {
        const double distance = squareRoot(dx * dx + dy * dy);
        const double lead = distance - last.radius;
        if (lead + (outwards / distance - m_growthBound) * latest > ReachMargin)
            return true;
    }
    const double speedSquared = squaredSpeed(e);
    const double closest = std::min(std::max(-outwards / speedSquared, 0.0), latest);
    const double cx = dx + e.vx * closest;
    const double cy = dy + e.vy * closest;
    return cx * cx + cy * cy > m_radiusBound * m_radiusBound;
}

#endif // EVENTSCREEN_H
