#include "ElectronStep.h"

#include "PulsatingRadius.h"
#include "SineCosine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr double ReflectionFactor = -2.0;
// Far above the relative rounding of a root's place, about the root of DBL_EPSILON times the
// distances in the centre's quadratic.
constexpr double RootPlaceTolerance = 4e-7;

} // namespace

#if defined(__GNUC__)
#define LORENTZ_ALWAYS_INLINE inline __attribute__((always_inline))
#define LORENTZ_NEVER_INLINE __attribute__((noinline))
#else
#define LORENTZ_ALWAYS_INLINE inline
#define LORENTZ_NEVER_INLINE
#endif

void ElectronStep::setUp(const SimulationParams &params, double width, double height,
                         const Wall (&walls)[4], const std::vector<Ion> &ions)
{
    m_params = params;
    m_width = width;
    m_height = height;
    std::copy(std::begin(walls), std::end(walls), std::begin(m_walls));
    m_grid = CellGrid::of(params);
    m_centres.setUp(params, ions);
    m_screen.setUp(params, walls, ions.size());
    if (m_screen.applies() && VectorScreen::offered())
        m_vectorScreen.setUp(params, walls, width, height);
    setVectorScreen(m_vectorScreenWanted);
    m_radiusBound = std::fabs(params.ionRadius) + std::fabs(params.ionAmplitude);
    m_cellMargin = params.ionDistance / 2.0 - m_radiusBound;
    setKickRule(m_kickRule);
}

void ElectronStep::setKickRule(KickRule rule)
{
    m_kickRule = rule;
    m_kickScale = kickScale(m_params, rule);
}

void ElectronStep::setVectorScreen(bool on)
{
    m_vectorScreenWanted = on;
    m_screensInLanes = on && m_screen.applies() && VectorScreen::offered();
}

void ElectronStep::begin(double t0, double dt, int steps)
{
    m_centres.plan(t0, dt, steps);
    m_centres.prepare(0, m_centres.count());
}

void ElectronStep::advanceElectrons(Electron *first, Electron *last, EventCounts &counts) const
{
    EventCounts local;
    for (const CentreTerms::Step &step : m_centres.steps()) {
        if (m_screensInLanes) {
            advanceScreenedInLanes(first, last, step, local);
        } else {
            for (Electron *e = first; e != last; ++e)
                advance(*e, step, local);
        }
    }
    counts += local;
}

// The electrons the vector screen clears have flown already; those it found may meet an
// event go to the search, the undecided ones through the scalar screen first.
void ElectronStep::advanceScreenedInLanes(Electron *first, Electron *last, const CentreTerms::Step &step,
                                          EventCounts &counts) const
{
    std::uint32_t rest[VectorScreen::BlockSize + 3];
    for (Electron *block = first; block != last;) {
        const size_t count = std::min(size_t(last - block), VectorScreen::BlockSize);
        const size_t left = m_vectorScreen.flyCleared(block, count, step, rest);
        for (size_t k = 0; k < left; ++k) {
            Electron &e = block[rest[k] & ~VectorScreen::MayMeetEvent];
            if (rest[k] & VectorScreen::MayMeetEvent) {
                followEvents(e, step, counts);
                keepInsideBox(e, counts);
            } else {
                advance(e, step, counts);
            }
        }
        block += count;
    }
}

void ElectronStep::advanceElectron(Electron &electron, EventCounts &counts) const
{
    advance(electron, m_centres.steps().front(), counts);
}

void ElectronStep::advanceElectron(Electron &electron) const
{
    EventCounts ignored;
    advance(electron, m_centres.steps().front(), ignored);
}

Collision ElectronStep::findEvent(const Electron &electron) const
{
    return firstEvent(electron, m_centres.steps().front());
}

// Most electrons are cleared by the screen and just fly. Where the compiler made this a call
// per electron, the step took 14 % more instructions; so it is always inlined.
LORENTZ_ALWAYS_INLINE void ElectronStep::advance(Electron &e, const CentreTerms::Step &step, EventCounts &counts) const
{
    if (m_screen.applies() && !m_screen.mayMeetEvent(e, step)) {
        e.x = e.x + e.vx * step.interval.dt;
        e.y = e.y + e.vy * step.interval.dt;
    } else {
        followEvents(e, step, counts);
    }
    keepInsideBox(e, counts);
}

// The first search uses the step's prepared terms. Most electrons it finds an event for have
// nothing more to meet in the rest of the step.
void ElectronStep::followEvents(Electron &e, const CentreTerms::Step &step, EventCounts &counts) const
{
    const Collision event = firstEvent(e, step);
    Interval rest = step.interval;
    if (!event.none) {
        applyEvent(e, event, counts);
        counts.longestChain = std::max(counts.longestChain, std::uint64_t(1));
        rest = intervalFrom(rest.t0 + event.time, rest.dt - event.time);
        if (restMayMeetEvent(e, rest, event)) {
            followRest(e, rest, event, counts);
            return;
        }
    }
    e.x = e.x + rest.dt * e.vx;
    e.y = e.y + rest.dt * e.vy;
}

// Runs after the event last where the rest of the step may hold another: the rest is
// searched as a step of its own, and so is each rest after a further event, until none is
// left or no event comes in it; the electron then flies the rest straight. A centre's radii
// at the rest's ends are computed only for one that the screen cannot rule out. Electrons
// seldom get here, and fast ones late in a run at a small spacing may meet dozens of events
// in one step.
void ElectronStep::followRest(Electron &e, Interval rest, Collision last, EventCounts &counts) const
{
    std::uint64_t events = 1;
    for (;;) {
        if (events == std::uint64_t(EventLimitPerStep)) {
            counts.longestChain = std::max(counts.longestChain, events);
            endCutChain(e, rest, counts);
            return;
        }
        CircleTerms terms{};
        last = earliestEvent(e, rest, [&](size_t index) -> const CircleTerms * {
            if (m_screen.outOfReach(e, m_centres.centre(index), index, rest, last))
                return nullptr;
            terms = m_centres.over(index, rest);
            return &terms;
        });
        if (last.none)
            break;
        applyEvent(e, last, counts);
        ++events;
        rest = intervalFrom(rest.t0 + last.time, rest.dt - last.time);
        if (!restMayMeetEvent(e, rest, last))
            break;
    }
    counts.longestChain = std::max(counts.longestChain, events);
    e.x = e.x + rest.dt * e.vx;
    e.y = e.y + rest.dt * e.vy;
}

void ElectronStep::endCutChain(Electron &e, const Interval &rest, EventCounts &counts) const
{
    ++counts.cutChains;
    e.x = e.x + rest.dt * e.vx;
    e.y = e.y + rest.dt * e.vy;
    keepInsideBox(e, counts);
    if (m_centres.count() == 0)
        return;
    const int column = cellOf(e.x, m_grid.cellSize, m_grid.lastColumn);
    const int row = cellOf(e.y, m_grid.cellSize, m_grid.lastRow);
    const CircleTerms &centre = m_centres.centre(size_t(column) + size_t(row) * m_grid.columns);
    const double radius = radiusAt(m_params, centre.phase, rest.t0 + rest.dt);
    const double dx = e.x - centre.x;
    const double dy = e.y - centre.y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance > radius)
        return;
    const double contact = radius + m_contactMargin;
    e.x = distance > 0.0 ? centre.x + dx * contact / distance : centre.x + contact;
    e.y = distance > 0.0 ? centre.y + dy * contact / distance : centre.y;
}

LORENTZ_ALWAYS_INLINE Collision ElectronStep::firstEvent(const Electron &e, const CentreTerms::Step &step) const
{
    return earliestEvent(e, step.interval, [&](size_t index) { return step.centres + index; });
}

// False only where no rest is left or the search finds no event in it.
inline bool ElectronStep::restMayMeetEvent(const Electron &e, const Interval &rest, const Collision &last) const
{
    return rest.dt > 0.0 && (!m_screen.applies() || m_screen.mayMeetEvent(e, rest, m_centres, last));
}

// Almost every wall and centre is rejected with a few multiplications; only a wall within
// reach and a centre with a root inside the interval go on to the functions that accept
// events.
template <typename CentreTermsOf>
LORENTZ_ALWAYS_INLINE Collision ElectronStep::earliestEvent(const Electron &e, const Interval &interval,
                                             CentreTermsOf centreTerms) const
{
    Collision event;
    event.interval = interval.dt;
    for (const Wall &wall : m_walls) {
        const double d = wall.a * e.vx + wall.b * e.vy;
        const double distance = wall.a * e.x + wall.b * e.y + wall.c;
        if (!(std::fabs(distance) >= std::fabs(d) * interval.wallReach))
            findWallCollision(e, wall, d, distance, interval, event);
    }
    if (m_centres.count() == 0)
        return event;
    const CellSpan span = cellSpan(m_grid, e.x, e.y, e.x + e.vx * interval.dt, e.y + e.vy * interval.dt);
    const double speedSquared = squaredSpeed(e);
    if (isLongSpan(span, m_grid.columns) && flightSearchHolds(e, speedSquared, interval)) {
        searchAlongFlight(e, speedSquared, interval, centreTerms, event);
        return event;
    }
    for (size_t rowStart = span.firstIndex; rowStart <= span.lastIndex; rowStart += m_grid.columns) {
        for (size_t index = rowStart; index <= rowStart + span.rowLength; ++index)
            searchCentre(e, speedSquared, interval, index, centreTerms, event);
    }
    return event;
}

template <typename CentreTermsOf>
LORENTZ_ALWAYS_INLINE void ElectronStep::searchCentre(const Electron &e, double speedSquared, const Interval &interval,
                                       size_t index, CentreTermsOf centreTerms, Collision &event) const
{
    const CircleTerms *const centre = centreTerms(index);
    if (!centre)
        return;
    const ContactRoots roots = contactRoots(e, speedSquared, *centre);
    if (rootInInterval(roots, interval)) {
        findIonCollision(e, *centre, index, roots.s0, interval, event);
        findIonCollision(e, *centre, index, roots.s1, interval, event);
    }
}

// A root of the quadratic puts the electron, up to rounding, within the centre's largest
// radius, so inside its cell by the margin; where the electron is at least twice as fast as
// any radius can change, the quadratic's leading term is at least 3/4 of the speed squared,
// and the root's place is off by at most about the root of DBL_EPSILON times the distances
// involved: the segment's length, the coordinates, a few cells. A radius changes by at most
// 2 |A| over the interval, up to the rounding of its two values.
LORENTZ_NEVER_INLINE bool ElectronStep::flightSearchHolds(const Electron &e, double speedSquared, const Interval &interval) const
{
    const double rateBound = (2.0 * std::fabs(m_params.ionAmplitude) + 8.0 * DBL_EPSILON * m_radiusBound) / interval.dt;
    const double length = squareRoot(speedSquared) * interval.latestEventTime;
    const double extent = length + std::fabs(e.x) + std::fabs(e.y) + 4.0 * m_grid.cellSize + m_radiusBound;
    return (speedSquared >= 4.0 * rateBound * rateBound) & (m_cellMargin >= RootPlaceTolerance * extent);
}

// The strips of cells across the major axis come in the order the electron enters them; in a
// strip, the cells between the minor coordinates at its entry and exit, widened by a quarter
// of the margin, in the order of the flight. A centre whose root lies in the interval has its
// root's place in its cell, half the margin inside, so it is in one of those cells, and is
// reached no earlier than its strip's entry. Of two events at one time the rectangle's search
// keeps the one of the lower index; findIonCollision() does the same.
// Long flights are rare: out of line, so that the search of a short one stays as compact as
// it was.
template <typename CentreTermsOf>
LORENTZ_NEVER_INLINE void ElectronStep::searchAlongFlight(const Electron &e, double speedSquared, const Interval &interval,
                                                          CentreTermsOf centreTerms, Collision &event) const
{
    const CellRange range = cellRange(m_grid, e.x, e.y, e.x + e.vx * interval.dt, e.y + e.vy * interval.dt);
    const bool alongX = std::fabs(e.vx) >= std::fabs(e.vy);
    const double u = alongX ? e.x : e.y;
    const double vu = alongX ? e.vx : e.vy;
    const double w = alongX ? e.y : e.x;
    const double vw = alongX ? e.vy : e.vx;
    const int first = alongX ? range.startColumn : range.startRow;
    const int last = alongX ? range.endColumn : range.endRow;
    const int minorStart = alongX ? range.startRow : range.startColumn;
    const int minorEnd = alongX ? range.endRow : range.endColumn;
    const int minorLow = std::min(minorStart, minorEnd);
    const int minorHigh = std::max(minorStart, minorEnd);
    const double lastMinorCell = alongX ? m_grid.lastRow : m_grid.lastColumn;
    const size_t majorStride = alongX ? 1 : m_grid.columns;
    const size_t minorStride = alongX ? m_grid.columns : 1;
    const double size = m_grid.cellSize;
    const double widening = m_cellMargin / 4.0;
    const int direction = last >= first ? 1 : -1;
    const int minorDirection = vw >= 0.0 ? 1 : -1;
    for (int strip = first;; strip += direction) {
        const double entry = strip == first ? 0.0 : (size * double(direction > 0 ? strip : strip + 1) - u) / vu;
        if (!event.none && event.time < entry)
            return;
        const double exit = strip == last ? interval.latestEventTime
                                          : (size * double(direction > 0 ? strip + 1 : strip) - u) / vu;
        const double w1 = w + vw * std::max(entry, 0.0);
        const double w2 = w + vw * std::min(exit, interval.latestEventTime);
        const int low = std::max(minorLow, cellOf(std::min(w1, w2) - widening, size, lastMinorCell));
        const int high = std::min(minorHigh, cellOf(std::max(w1, w2) + widening, size, lastMinorCell));
        const int from = minorDirection > 0 ? low : high;
        const int to = minorDirection > 0 ? high : low;
        for (int cell = from; minorDirection * (to - cell) >= 0; cell += minorDirection)
            searchCentre(e, speedSquared, interval, size_t(strip) * majorStride + size_t(cell) * minorStride,
                         centreTerms, event);
        if (strip == last)
            return;
    }
}

void ElectronStep::findWallCollision(const Electron &e, const Wall &wall, double d, double distance,
                                     const Interval &interval, Collision &event) const
{
    // A wall met at a grazing angle, |d| <= DBL_EPSILON, is no candidate, nor one that the
    // electron does not leave the box through (d < 0 with the normal pointing inwards): just
    // after a reflection rounding may leave it a hair beyond the wall, moving in. Inside the
    // box s = -distance / d > 0 needs d < 0 anyway.
    if (std::fabs(d) <= DBL_EPSILON)
        return;
    if (!((d < 0.0) & (distance > 0.0)))
        return;
    const double s = -distance / d;
    if (!liesIn(interval, s))
        return;
    if (event.none || s < event.time) {
        event.none = false;
        event.time = s;
        event.x = e.x + e.vx * s;
        event.y = e.y + e.vy * s;
        event.nx = wall.a;
        event.ny = wall.b;
        event.ux = 0.0;
        event.uy = 0.0;
        event.atWall = true;
        event.ion = -1;
    }
}

// One root s of the centre's quadratic: the event point at the contact radius, the normal
// and the velocity of the surface there.
void ElectronStep::findIonCollision(const Electron &e, const CircleTerms &centre, size_t index, double s,
                                       const Interval &interval, Collision &event) const
{
    if (!liesIn(interval, s))
        return;
    if (!(event.none || s < event.time || (s == event.time && !event.atWall && long(index) < event.ion)))
        return;
    const double qx = e.x + s * e.vx;
    const double qy = e.y + s * e.vy;
    const double gx = qx - centre.x;
    const double gy = qy - centre.y;
    const SineAndCosine pulsation = sineAndCosine(pulsationAngle(m_params, centre.phase, s + interval.t0));
    const double radius = radiusAtSine(m_params, pulsation.sine);
    const double rho = radius + m_contactMargin;
    const double g = squareRoot(gx * gx + gy * gy);
    const double hx = centre.x + gx * rho / g;
    const double hy = centre.y + gy * rho / g;
    const double normalLength = squareRoot((hx - centre.x) * (hx - centre.x) + (hy - centre.y) * (hy - centre.y));
    const double nx = (hx - centre.x) / normalLength;
    const double ny = (hy - centre.y) / normalLength;
    const double w = m_kickScale * pulsation.cosine;
    event.none = false;
    event.time = s;
    event.x = hx;
    event.y = hy;
    event.nx = nx;
    event.ny = ny;
    event.ux = w * nx;
    event.uy = w * ny;
    event.atWall = false;
    event.ion = long(index);
    event.radius = radius;
}

// Puts the electron at the event point with the velocity the event gives it.
inline void ElectronStep::applyEvent(Electron &e, const Collision &event, EventCounts &counts) const
{
    ++(event.atWall ? counts.wallReflections : counts.centreCollisions);
    e.x = event.x;
    e.y = event.y;
    const double vn = e.vx * event.nx + e.vy * event.ny;
    if (vn != 0.0) {
        e.vx = e.vx + event.nx * (ReflectionFactor * vn);
        e.vy = e.vy + event.ny * (ReflectionFactor * vn);
    }
    e.vx = e.vx + event.ux;
    e.vy = e.vy + event.uy;
}

inline void ElectronStep::keepInsideBox(Electron &e, EventCounts &counts) const
{
    foldIntoRange(e.x, e.vx, m_width, counts.wallReflections);
    foldIntoRange(e.y, e.vy, m_height, counts.wallReflections);
}
