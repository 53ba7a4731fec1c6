#include "ElectronStep.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Far above the rounding errors of a centre's quadratic in boxes some thousand units wide,
// and far below the contact margin.
constexpr double ReachMargin = 1e-6;
constexpr double ReflectionFactor = -2.0;
// The centres' terms that one begin() prepares at most: 3 MB.
constexpr size_t MostPreparedTerms = size_t(1) << 16;

// Grid cell of a coordinate: trunc(coordinate / cellSize), limited to at most lastCell, the
// cell count - 1, and then to at least 0. For a quotient of at least 0 truncating after the
// upper limit gives the same cell, and a negative one ends at 0 either way, so one
// conversion does it.
int cellOf(double coordinate, double cellSize, double lastCell)
{
    const double cell = coordinate / cellSize;
    return int(std::max(0.0, std::min(cell, lastCell)));
}

// Mirrors a coordinate that lies outside [0, size] back across the side it crossed and turns
// its velocity component inwards (an event at that side may have turned it already).
// A flight longer than the box itself is stopped on the side. Each fold adds one to folds.
void foldIntoRange(double &coordinate, double &velocity, double size, std::uint64_t &folds)
{
    if (coordinate < 0.0) {
        coordinate = std::min(-coordinate, size);
        velocity = std::fabs(velocity);
        ++folds;
    } else if (coordinate > size) {
        coordinate = std::max(2.0 * size - coordinate, 0.0);
        velocity = -std::fabs(velocity);
        ++folds;
    }
}

// Whether the sides are those of a box of positive size: normals (0, 1), (-1, 0), (0, -1),
// (1, 0) exactly, in the order bottom, right, top, left.
bool alongTheAxes(const Wall (&walls)[4])
{
    return walls[0].a == 0.0 && walls[0].b == 1.0 && walls[1].a == -1.0 && walls[1].b == 0.0
        && walls[2].a == 0.0 && walls[2].b == -1.0 && walls[3].a == 1.0 && walls[3].b == 0.0;
}

// The least coordinate that cellOf() puts into cell k or above, for k from 1 to count - 1,
// closed by -inf and +inf. The cell never decreases with the coordinate, so a coordinate
// lies in cell k exactly when bounds[k] <= coordinate < bounds[k + 1]; k times cellSize is
// at most a few steps of one unit in the last place away from the bound.
std::vector<double> cellBounds(double cellSize, int count)
{
    std::vector<double> bounds(size_t(count) + 1);
    bounds.front() = -HUGE_VAL;
    bounds.back() = HUGE_VAL;
    const double lastCell = double(count - 1);
    for (int k = 1; k < count; ++k) {
        double bound = k * cellSize;
        while (cellOf(bound, cellSize, lastCell) >= k)
            bound = std::nextafter(bound, -HUGE_VAL);
        while (cellOf(bound, cellSize, lastCell) < k)
            bound = std::nextafter(bound, HUGE_VAL);
        bounds[size_t(k)] = bound;
    }
    return bounds;
}

// Whether a point moving with the velocity component is at least reach from the side ahead
// of it, along one axis of a box from -low to high: low + coordinate before the lower side,
// high - coordinate before the upper one. A side it moves away from cannot reflect it; the
// nearer side, tried first, clears most points with one comparison. False for not a number.
bool sideAheadBeyond(double coordinate, double velocity, double low, double high, double reach)
{
    if (std::min(coordinate + low, high - coordinate) >= reach)
        return true;
    return (velocity < 0.0 ? coordinate + low : high - coordinate) >= reach;
}

// Whether a coordinate lies in the cell whose bounds start at bounds; false for not a number.
bool liesInCell(double coordinate, const double *bounds)
{
    return (coordinate >= bounds[0]) & (coordinate < bounds[1]);
}

// The square root of x, not a number where x is negative or not a number; every root of the
// step is taken here. Unless a build drops errno for the maths functions, the compiler guards
// std::sqrt with a test that calls the C library for a negative argument; the processor's
// root instruction has no such path (the intrinsic's form would add a move that clears the
// register's upper half). Elsewhere the root of |x| is made not a number for a negative x,
// which never takes the library's error path either.
inline double squareRoot(double x)
{
#if defined(__x86_64__) && defined(__GNUC__)
    double root;
    __asm__("sqrtsd %1, %0" : "=x"(root) : "x"(x));
    return root;
#else
    return std::sqrt(std::fabs(x)) + (x >= 0.0 ? 0.0 : NAN);
#endif
}

} // namespace

void ElectronStep::setUp(const SimulationParams &params, double width, double height,
                         const Wall (&walls)[4], const std::vector<Ion> &ions)
{
    m_params = params;
    m_width = width;
    m_height = height;
    m_lastColumn = double(params.ionColumns - 1);
    m_lastRow = double(params.ionRows - 1);
    std::copy(std::begin(walls), std::end(walls), std::begin(m_walls));
    m_ions.clear();
    m_ions.reserve(ions.size());
    for (const Ion &ion : ions)
        m_ions.push_back(IonTerms{ion.x, ion.y, ion.phase, 0.0, 0.0, 0.0});
    m_endRadii.assign(ions.size(), 0.0);
    m_stepTerms.clear();
    m_steps.clear();
    m_radiusBound = std::fabs(params.ionRadius) + std::fabs(params.ionAmplitude) + ReachMargin;
    m_growthBound = std::fabs(params.ionAmplitude * params.ionFrequency) * (1.0 + 1e-9);
    setKickRule(m_kickRule);
    m_prepared = false;
    m_screened = alongTheAxes(walls) && params.ionColumns > 0 && params.ionRows > 0
                 && ions.size() == size_t(params.ionColumns) * size_t(params.ionRows)
                 && params.ionDistance > 0.0 && std::isfinite(params.ionDistance);
    m_columnBounds = m_screened ? cellBounds(params.ionDistance, params.ionColumns) : std::vector<double>();
    m_rowBounds = m_screened ? cellBounds(params.ionDistance, params.ionRows) : std::vector<double>();
}

void ElectronStep::setKickRule(KickRule rule)
{
    m_kickRule = rule;
    m_kickScale = kickScale(m_params, rule);
}

double ElectronStep::radiusAt(double phase, double t) const
{
    return m_params.ionRadius + m_params.ionAmplitude * std::sin(m_params.ionFrequency * t + phase);
}

// Everything of a centre's quadratic that depends on the centre and the time only, for a
// radius running linearly from r1 to r2 over dt.
ElectronStep::IonTerms ElectronStep::termsOf(const IonTerms &ion, double r1, double r2, double dt)
{
    const double rate = (r2 - r1) / dt;
    return IonTerms{ion.x, ion.y, ion.phase, r1 * r1, rate * rate, (r2 - r1) * (2.0 * r1) / dt};
}

void ElectronStep::begin(double t0, double dt, int steps)
{
    planSteps(t0, dt, steps);
    prepareCentres(0, m_ions.size());
}

void ElectronStep::planSteps(double t0, double dt, int steps)
{
    // The radius at a step's start was computed, from the same time, as the last step's end.
    m_continues = m_prepared && t0 == m_endTime;
    m_stepTerms.resize(size_t(steps) * m_ions.size());
    m_steps.resize(size_t(steps));
    for (size_t k = 0; k < size_t(steps); ++k) {
        m_steps[k] = PreparedStep{Interval{t0, dt, dt + DBL_EPSILON}, m_stepTerms.data() + k * m_ions.size()};
        m_endTime = t0 + dt;
        t0 = m_endTime;
    }
    m_prepared = true;
    m_noEvent = Collision();
    m_noEvent.interval = dt;
    // For a step of (almost) -DBL_EPSILON the reach would round badly; no wall is skipped then.
    const double latest = dt + DBL_EPSILON;
    const bool tinyReach = latest > 0.0 && latest < DBL_EPSILON;
    m_wallReach = tinyReach ? HUGE_VAL : 2.0 * latest;
}

void ElectronStep::prepareCentres(size_t first, size_t last)
{
    const size_t ionCount = m_ions.size();
    for (size_t i = first; i < last; ++i) {
        const IonTerms &ion = m_ions[i];
        double r1 = m_continues ? m_endRadii[i] : radiusAt(ion.phase, m_steps.front().interval.t0);
        for (size_t k = 0; k < m_steps.size(); ++k) {
            const Interval &interval = m_steps[k].interval;
            const double r2 = radiusAt(ion.phase, interval.t0 + interval.dt);
            m_stepTerms[k * ionCount + i] = termsOf(ion, r1, r2, interval.dt);
            r1 = r2;
        }
        m_endRadii[i] = r1;
    }
}

int ElectronStep::longestPreparation() const
{
    return int(std::max(size_t(1), MostPreparedTerms / std::max(m_ions.size(), size_t(1))));
}

Collision ElectronStep::findEvent(const Electron &electron) const
{
    return earliestEvent(electron, m_steps.front());
}

// Contact of the moving point with the circle whose radius changes linearly over the
// interval, |p + v s - c| = r1 + k s.
inline ElectronStep::Roots ElectronStep::rootsOf(const Electron &e, double speedSquared, const IonTerms &ion)
{
    const double dx = e.x - ion.x;
    const double dy = e.y - ion.y;
    const double a = speedSquared - ion.rateSquared;
    const double b = 2.0 * dx * e.vx + 2.0 * dy * e.vy - ion.growthTerm;
    const double c = dx * dx + dy * dy - ion.r1Squared;
    const double discriminant = b * b - c * (4.0 * a);
    // A negative or non-numeric discriminant gives non-numeric roots, which fail the test of
    // the interval like every root outside it; so the roots are taken without a branch on it,
    // which would come at random.
    const double m = squareRoot(discriminant);
    return Roots{(-b - m) / (2.0 * a), (m - b) / (2.0 * a)};
}

inline bool ElectronStep::rootInStep(const Electron &e, double speedSquared, const IonTerms &ion,
                                     const Interval &interval)
{
    const Roots roots = rootsOf(e, speedSquared, ion);
    return liesIn(interval, roots.s0) | liesIn(interval, roots.s1);
}

// Every disc lies inside its own cell, and the free-flight segment over dt inside the
// rectangle of cells that holds its two end points.
inline ElectronStep::CellSpan ElectronStep::cellsOf(const Electron &e, double dt) const
{
    const double xe = e.x + e.vx * dt;
    const double ye = e.y + e.vy * dt;
    const int startColumn = cellOf(e.x, m_params.ionDistance, m_lastColumn);
    const int endColumn = cellOf(xe, m_params.ionDistance, m_lastColumn);
    const int startRow = cellOf(e.y, m_params.ionDistance, m_lastRow);
    const int endRow = cellOf(ye, m_params.ionDistance, m_lastRow);
    const size_t columns = size_t(m_params.ionColumns);
    return CellSpan{size_t(std::min(startColumn, endColumn)) + size_t(std::min(startRow, endRow)) * columns,
                    size_t(std::max(startColumn, endColumn)) + size_t(std::max(startRow, endRow)) * columns,
                    size_t(std::abs(endColumn - startColumn))};
}

template <typename IonTermsOf>
inline void ElectronStep::findIonCollisions(const Electron &e, const CellSpan &span, const Interval &interval,
                                            IonTermsOf ionTerms, Collision &event) const
{
    const size_t columns = size_t(m_params.ionColumns);
    const double speedSquared = e.vx * e.vx + e.vy * e.vy;
    for (size_t rowStart = span.firstIndex; rowStart <= span.lastIndex; rowStart += columns) {
        for (size_t index = rowStart; index <= rowStart + span.rowLength; ++index) {
            const IonTerms *const ion = ionTerms(index);
            if (!ion)
                continue;
            const Roots roots = rootsOf(e, speedSquared, *ion);
            if (liesIn(interval, roots.s0) | liesIn(interval, roots.s1)) {
                findIonCollision(e, *ion, index, roots.s0, interval, event);
                findIonCollision(e, *ion, index, roots.s1, interval, event);
            }
        }
    }
}

// The tests below reject almost every wall and centre with a few multiplications; only a
// wall within reach and a centre with a root inside the step go on to the functions that
// accept events.
Collision ElectronStep::earliestEvent(const Electron &e, const PreparedStep &step) const
{
    Collision event = m_noEvent;
    for (const Wall &wall : m_walls) {
        const double d = wall.a * e.vx + wall.b * e.vy;
        const double distance = wall.a * e.x + wall.b * e.y + wall.c;
        // A wall at least twice as far as the electron flies until dt + DBL_EPSILON gives
        // s > dt + DBL_EPSILON even after rounding.
        if (!(std::fabs(distance) >= std::fabs(d) * m_wallReach))
            findWallCollision(e, wall, d, distance, step.interval, event);
    }
    if (m_ions.empty())
        return event;
    const IonTerms *const ions = step.ions;
    findIonCollisions(e, cellsOf(e, step.interval.dt), step.interval,
                      [ions](size_t index) { return ions + index; }, event);
    return event;
}

// The walls are tested as in earliestEvent(); a centre's radii at the interval's ends are
// computed only for one that outOfReach() cannot rule out.
Collision ElectronStep::earliestEventIn(const Electron &e, const Interval &interval, const Collision &last) const
{
    Collision event;
    event.interval = interval.dt;
    const double wallReach = 2.0 * interval.latestEventTime;
    for (const Wall &wall : m_walls) {
        const double d = wall.a * e.vx + wall.b * e.vy;
        const double distance = wall.a * e.x + wall.b * e.y + wall.c;
        if (!(std::fabs(distance) >= std::fabs(d) * wallReach))
            findWallCollision(e, wall, d, distance, interval, event);
    }
    if (m_ions.empty())
        return event;
    const double t1 = interval.t0;
    const double t2 = interval.t0 + interval.dt;
    IonTerms terms{};
    findIonCollisions(e, cellsOf(e, interval.dt), interval,
                      [&](size_t index) -> const IonTerms * {
                          const IonTerms &ion = m_ions[index];
                          if (outOfReach(e, ion, index, interval, last))
                              return nullptr;
                          terms = termsOf(ion, radiusAt(ion.phase, t1), radiusAt(ion.phase, t2), interval.dt);
                          return &terms;
                      },
                      event);
    return event;
}

// Whether the electron certainly meets the centre at no time s of the interval, from
// 0 < s < dt + DBL_EPSILON: its segment passes farther from the centre than any radius, or
// it leaves the centre it has just struck at least as fast as the centre's radius can grow
// (the distance to the centre grows at least at the rate of its start). Both hold with a
// margin that rounding cannot close, so the quadratic would have given no root in the
// interval either.
inline bool ElectronStep::outOfReach(const Electron &e, const IonTerms &ion, size_t index, const Interval &interval,
                                     const Collision &last) const
{
    const double dx = e.x - ion.x;
    const double dy = e.y - ion.y;
    const double outwards = dx * e.vx + dy * e.vy;
    const double latest = interval.latestEventTime;
    if (long(index) == last.ion) {
        const double distance = squareRoot(dx * dx + dy * dy);
        const double lead = distance - last.radius;
        if (lead + (outwards / distance - m_growthBound) * latest > ReachMargin)
            return true;
    }
    const double speedSquared = e.vx * e.vx + e.vy * e.vy;
    const double closest = std::min(std::max(-outwards / speedSquared, 0.0), latest);
    const double cx = dx + e.vx * closest;
    const double cy = dy + e.vy * closest;
    return cx * cx + cy * cy > m_radiusBound * m_radiusBound;
}

// The walls' and centres' tests of earliestEvent() that can let an event through, on sides
// along the axes. There a x + b y + c and d = a vx + b vy lose their terms with a factor 0
// (and 1 x = x, -1 x = -x exactly): y + c, c - x, c - y, x + c and |d| = |vy|, |vx| are
// the same values up to the sign of a zero, which neither the magnitudes nor a zero
// distance (never an event) can feel. Where a term 0 v or 0 y is not a number the side
// gives no event anyway. A distance below zero is taken as within reach.
inline bool ElectronStep::mayMeetEvent(const Electron &e, const PreparedStep &step, double xe, double ye) const
{
    if (!sideAheadBeyond(e.x, e.vx, m_walls[3].c, m_walls[1].c, std::fabs(e.vx) * m_wallReach))
        return true;
    if (!sideAheadBeyond(e.y, e.vy, m_walls[0].c, m_walls[2].c, std::fabs(e.vy) * m_wallReach))
        return true;

    // Most segments end in the cell they start in, which holds the one centre to test.
    const int column = cellOf(e.x, m_params.ionDistance, m_lastColumn);
    const int row = cellOf(e.y, m_params.ionDistance, m_lastRow);
    const double speedSquared = e.vx * e.vx + e.vy * e.vy;
    if (liesInCell(xe, &m_columnBounds[size_t(column)]) & liesInCell(ye, &m_rowBounds[size_t(row)]))
        return rootInStep(e, speedSquared, step.ions[size_t(column) + size_t(row) * size_t(m_params.ionColumns)],
                          step.interval);

    const CellSpan span = cellsOf(e, step.interval.dt);
    const size_t columns = size_t(m_params.ionColumns);
    const IonTerms *const ions = step.ions;
    for (size_t rowStart = span.firstIndex; rowStart <= span.lastIndex; rowStart += columns) {
        for (size_t index = rowStart; index <= rowStart + span.rowLength; ++index) {
            if (rootInStep(e, speedSquared, ions[index], step.interval))
                return true;
        }
    }
    return false;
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
void ElectronStep::findIonCollision(const Electron &e, const IonTerms &ion, size_t index, double s,
                                    const Interval &interval, Collision &event) const
{
    if (!liesIn(interval, s))
        return;
    if (!(event.none || s < event.time))
        return;
    const double qx = e.x + s * e.vx;
    const double qy = e.y + s * e.vy;
    const double gx = qx - ion.x;
    const double gy = qy - ion.y;
    const double theta = (s + interval.t0) * m_params.ionFrequency + ion.phase;
    const double radius = m_params.ionRadius + m_params.ionAmplitude * std::sin(theta);
    const double rho = radius + ContactMargin;
    const double g = squareRoot(gx * gx + gy * gy);
    const double hx = ion.x + gx * rho / g;
    const double hy = ion.y + gy * rho / g;
    const double normalLength = squareRoot((hx - ion.x) * (hx - ion.x) + (hy - ion.y) * (hy - ion.y));
    const double nx = (hx - ion.x) / normalLength;
    const double ny = (hy - ion.y) / normalLength;
    const double w = m_kickScale * std::cos(theta);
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

inline void ElectronStep::keepInsideBox(Electron &e, EventCounts &counts) const
{
    foldIntoRange(e.x, e.vx, m_width, counts.wallReflections);
    foldIntoRange(e.y, e.vy, m_height, counts.wallReflections);
}

inline void ElectronStep::advance(Electron &e, const PreparedStep &step, EventCounts &counts) const
{
    const double xe = e.x + e.vx * step.interval.dt;
    const double ye = e.y + e.vy * step.interval.dt;
    if (m_screened && !mayMeetEvent(e, step, xe, ye)) {
        e.x = xe;
        e.y = ye;
    } else {
        advanceToEvent(e, step, counts);
    }
    keepInsideBox(e, counts);
}

void ElectronStep::advanceElectrons(Electron *first, Electron *last, EventCounts &counts) const
{
    EventCounts local;
    for (const PreparedStep &step : m_steps) {
        for (Electron *e = first; e != last; ++e)
            advance(*e, step, local);
    }
    counts += local;
}

void ElectronStep::advanceElectron(Electron &electron, EventCounts &counts) const
{
    advance(electron, m_steps.front(), counts);
}

void ElectronStep::advanceElectron(Electron &electron) const
{
    EventCounts ignored;
    advance(electron, m_steps.front(), ignored);
}

void ElectronStep::advanceToEvent(Electron &e, const PreparedStep &step, EventCounts &counts) const
{
    const Collision event = earliestEvent(e, step);
    if (event.none) {
        e.x = e.x + e.vx * step.interval.dt;
        e.y = e.y + e.vy * step.interval.dt;
        return;
    }
    applyEvent(e, event, counts);
    counts.longestChain = std::max(counts.longestChain, std::uint64_t(1));
    const double rest = step.interval.dt - event.time;
    const double t1 = step.interval.t0 + event.time;
    if (restMayMeetEvent(e, t1, rest, event)) {
        flyRestWithEvents(e, event, t1, rest, counts);
    } else {
        e.x = e.x + rest * e.vx;
        e.y = e.y + rest * e.vy;
    }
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

// Runs after an event that leaves a rest dt1 from model time t1 in which the electron may
// meet another: that rest is searched as a step of its own, and so is each rest after a
// further event, until none is left or no event comes in it; the electron then flies the
// rest straight. Electrons seldom get here, and fast ones late in a run at a small spacing
// may meet dozens of events in one step.
void ElectronStep::flyRestWithEvents(Electron &e, Collision last, double t1, double dt1, EventCounts &counts) const
{
    std::uint64_t events = 1;
    for (;;) {
        if (events == std::uint64_t(EventLimitPerStep)) {
            counts.longestChain = std::max(counts.longestChain, events);
            endCutChain(e, dt1, t1 + dt1, counts);
            return;
        }
        last = earliestEventIn(e, Interval{t1, dt1, dt1 + DBL_EPSILON}, last);
        if (last.none)
            break;
        applyEvent(e, last, counts);
        ++events;
        t1 = t1 + last.time;
        dt1 = dt1 - last.time;
        if (!restMayMeetEvent(e, t1, dt1, last))
            break;
    }
    counts.longestChain = std::max(counts.longestChain, events);
    e.x = e.x + dt1 * e.vx;
    e.y = e.y + dt1 * e.vy;
}

void ElectronStep::endCutChain(Electron &e, double dt1, double t2, EventCounts &counts) const
{
    ++counts.cutChains;
    e.x = e.x + dt1 * e.vx;
    e.y = e.y + dt1 * e.vy;
    keepInsideBox(e, counts);
    if (m_ions.empty())
        return;
    const int column = cellOf(e.x, m_params.ionDistance, m_lastColumn);
    const int row = cellOf(e.y, m_params.ionDistance, m_lastRow);
    const IonTerms &ion = m_ions[size_t(column) + size_t(row) * size_t(m_params.ionColumns)];
    const double radius = radiusAt(ion.phase, t2);
    const double dx = e.x - ion.x;
    const double dy = e.y - ion.y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance > radius)
        return;
    const double contact = radius + ContactMargin;
    e.x = distance > 0.0 ? ion.x + dx * contact / distance : ion.x + contact;
    e.y = distance > 0.0 ? ion.y + dy * contact / distance : ion.y;
}

// False only where no rest is left or earliestEventIn() finds no event in it.
inline bool ElectronStep::restMayMeetEvent(const Electron &e, double t1, double dt1, const Collision &last) const
{
    return dt1 > 0.0 && (!m_screened || mayMeetEventIn(e, Interval{t1, dt1, dt1 + DBL_EPSILON}, last));
}

// As mayMeetEvent() for the rest of a step after the event last: false only where
// earliestEventIn() finds no event. Most rests end in the cell they start in, beside the
// centre just struck. The wall it has just left, a hair away, lies behind it and does not
// count.
inline bool ElectronStep::mayMeetEventIn(const Electron &e, const Interval &interval, const Collision &last) const
{
    const double wallReach = 2.0 * interval.latestEventTime;
    if (!sideAheadBeyond(e.x, e.vx, m_walls[3].c, m_walls[1].c, std::fabs(e.vx) * wallReach))
        return true;
    if (!sideAheadBeyond(e.y, e.vy, m_walls[0].c, m_walls[2].c, std::fabs(e.vy) * wallReach))
        return true;
    const int column = cellOf(e.x, m_params.ionDistance, m_lastColumn);
    const int row = cellOf(e.y, m_params.ionDistance, m_lastRow);
    const double xe = e.x + e.vx * interval.dt;
    const double ye = e.y + e.vy * interval.dt;
    if (!(liesInCell(xe, &m_columnBounds[size_t(column)]) & liesInCell(ye, &m_rowBounds[size_t(row)])))
        return true;
    const size_t index = size_t(column) + size_t(row) * size_t(m_params.ionColumns);
    return !outOfReach(e, m_ions[index], index, interval, last);
}
