#include "ElectronStep.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr double ContactMargin = 0.1;
constexpr double ReflectionFactor = -2.0;

// Grid cell of a coordinate: trunc(coordinate / cellSize), limited to at most count - 1 and
// then to at least 0. For a quotient of at least 0 truncating after the upper limit gives the
// same cell, and a negative one ends at 0 either way, so one conversion does it.
int cellOf(double coordinate, double cellSize, int count)
{
    const double cell = coordinate / cellSize;
    return int(std::max(0.0, std::min(cell, double(count - 1))));
}

// Mirrors a coordinate that lies outside [0, size] back across the side it crossed and turns
// its velocity component inwards (an event at that side may have turned it already).
// A flight longer than the box itself is stopped on the side.
void foldIntoRange(double &coordinate, double &velocity, double size)
{
    if (coordinate < 0.0) {
        coordinate = std::min(-coordinate, size);
        velocity = std::fabs(velocity);
    } else if (coordinate > size) {
        coordinate = std::max(2.0 * size - coordinate, 0.0);
        velocity = -std::fabs(velocity);
    }
}

} // namespace

void ElectronStep::setUp(const SimulationParams &params, double width, double height,
                         const Wall (&walls)[4], const std::vector<Ion> &ions)
{
    m_params = params;
    m_width = width;
    m_height = height;
    std::copy(std::begin(walls), std::end(walls), std::begin(m_walls));
    m_ions.clear();
    m_ions.reserve(ions.size());
    for (const Ion &ion : ions)
        m_ions.push_back(IonTerms{ion.x, ion.y, ion.phase, 0.0, 0.0, 0.0});
    m_endRadii.assign(ions.size(), 0.0);
    m_prepared = false;
}

double ElectronStep::radiusAt(double phase, double t) const
{
    return m_params.ionRadius + m_params.ionAmplitude * std::sin(m_params.ionFrequency * t + phase);
}

// Everything of a centre's quadratic that depends on the centre and the time only.
void ElectronStep::begin(double t0, double dt)
{
    // The radius at this step's start was computed, from the same time, as the last step's end.
    const bool continues = m_prepared && t0 == m_endTime;
    for (size_t k = 0; k < m_ions.size(); ++k) {
        IonTerms &ion = m_ions[k];
        const double r1 = continues ? m_endRadii[k] : radiusAt(ion.phase, t0);
        const double r2 = radiusAt(ion.phase, t0 + dt);
        const double rate = (r2 - r1) / dt;
        ion.r1Squared = r1 * r1;
        ion.rateSquared = rate * rate;
        ion.growthTerm = (r2 - r1) * (2.0 * r1) / dt;
        m_endRadii[k] = r2;
    }
    m_t0 = t0;
    m_dt = dt;
    m_latestEventTime = dt + DBL_EPSILON;
    // For a step of (almost) -DBL_EPSILON the reach would round badly; no wall is skipped then.
    const bool tinyReach = m_latestEventTime > 0.0 && m_latestEventTime < DBL_EPSILON;
    m_wallReach = tinyReach ? HUGE_VAL : 0.9 * m_latestEventTime;
    m_endTime = t0 + dt;
    m_prepared = true;
}

// The tests below reject almost every wall and centre with a few multiplications; only a
// wall within reach and a centre with a root inside the step go on to the functions that
// accept events.
Collision ElectronStep::findEvent(const Electron &electron) const
{
    return earliestEvent(electron);
}

inline Collision ElectronStep::earliestEvent(const Electron &e) const
{
    Collision event;
    event.interval = m_dt;
    for (const Wall &wall : m_walls) {
        const double d = wall.a * e.vx + wall.b * e.vy;
        const double distance = wall.a * e.x + wall.b * e.y + wall.c;
        // A wall at least twice as far as the electron flies until dt + DBL_EPSILON gives
        // s > dt + DBL_EPSILON even after rounding.
        if (!(std::fabs(distance) >= std::fabs(d) * m_wallReach))
            findWallCollision(e, wall, d, distance, event);
    }
    if (m_ions.empty())
        return event;

    // Every disc lies inside its own cell, and the free-flight segment inside the rectangle
    // of cells that holds its two end points.
    const double xe = e.x + e.vx * m_dt;
    const double ye = e.y + e.vy * m_dt;
    const int startColumn = cellOf(e.x, m_params.ionDistance, m_params.ionColumns);
    const int endColumn = cellOf(xe, m_params.ionDistance, m_params.ionColumns);
    const int startRow = cellOf(e.y, m_params.ionDistance, m_params.ionRows);
    const int endRow = cellOf(ye, m_params.ionDistance, m_params.ionRows);
    const size_t columns = size_t(m_params.ionColumns);
    const size_t firstIndex = size_t(std::min(startColumn, endColumn)) + size_t(std::min(startRow, endRow)) * columns;
    const size_t lastIndex = size_t(std::max(startColumn, endColumn)) + size_t(std::max(startRow, endRow)) * columns;
    const size_t rowLength = size_t(std::abs(endColumn - startColumn));
    const double speedSquared = e.vx * e.vx + e.vy * e.vy;
    for (size_t rowStart = firstIndex; rowStart <= lastIndex; rowStart += columns) {
        for (size_t index = rowStart; index <= rowStart + rowLength; ++index) {
            // Contact of the moving point with the circle whose radius changes linearly over
            // the step, |p + v s - c| = r1 + k s.
            const IonTerms &ion = m_ions[index];
            const double dx = e.x - ion.x;
            const double dy = e.y - ion.y;
            const double a = speedSquared - ion.rateSquared;
            const double b = 2.0 * dx * e.vx + 2.0 * dy * e.vy - ion.growthTerm;
            const double c = dx * dx + dy * dy - ion.r1Squared;
            const double discriminant = b * b - c * (4.0 * a);
            // A negative or non-numeric discriminant gives non-numeric roots, which fail the
            // test of the step's interval like every root outside it; so the roots are taken
            // without a branch on it, which would come at random.
            const double m = std::sqrt(discriminant);
            const double s0 = (-b - m) / (2.0 * a);
            const double s1 = (m - b) / (2.0 * a);
            if (liesInStep(s0) | liesInStep(s1)) {
                findIonCollision(e, ion, s0, event);
                findIonCollision(e, ion, s1, event);
            }
        }
    }
    return event;
}

void ElectronStep::findWallCollision(const Electron &e, const Wall &wall, double d, double distance,
                                     Collision &event) const
{
    // A wall met at a grazing angle, |d| <= DBL_EPSILON, is no candidate, nor one that gives
    // s = -distance / d <= 0: distance and d must have opposite signs.
    if (std::fabs(d) <= DBL_EPSILON)
        return;
    if (d > 0.0 ? !(distance < 0.0) : !(distance > 0.0))
        return;
    const double s = -distance / d;
    if (!liesInStep(s))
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
    }
}

// One root s of the centre's quadratic: the event point at the contact radius, the normal
// and the velocity of the surface there.
void ElectronStep::findIonCollision(const Electron &e, const IonTerms &ion, double s, Collision &event) const
{
    if (!liesInStep(s))
        return;
    if (!(event.none || s < event.time))
        return;
    const double qx = e.x + s * e.vx;
    const double qy = e.y + s * e.vy;
    const double gx = qx - ion.x;
    const double gy = qy - ion.y;
    const double theta = (s + m_t0) * m_params.ionFrequency + ion.phase;
    const double rho = m_params.ionRadius + m_params.ionAmplitude * std::sin(theta) + ContactMargin;
    const double g = std::sqrt(gx * gx + gy * gy);
    const double hx = ion.x + gx * rho / g;
    const double hy = ion.y + gy * rho / g;
    const double normalLength = std::sqrt((hx - ion.x) * (hx - ion.x) + (hy - ion.y) * (hy - ion.y));
    const double nx = (hx - ion.x) / normalLength;
    const double ny = (hy - ion.y) / normalLength;
    const double w = m_params.ionAmplitude * std::cos(theta);
    event.none = false;
    event.time = s;
    event.x = hx;
    event.y = hy;
    event.nx = nx;
    event.ny = ny;
    event.ux = w * nx;
    event.uy = w * ny;
}

inline void ElectronStep::keepInsideBox(Electron &e) const
{
    foldIntoRange(e.x, e.vx, m_width);
    foldIntoRange(e.y, e.vy, m_height);
}

void ElectronStep::advanceElectrons(std::vector<Electron> &electrons) const
{
    for (Electron &electron : electrons)
        advanceElectron(electron);
}

void ElectronStep::advanceElectron(Electron &e) const
{
    const Collision event = earliestEvent(e);
    if (event.none) {
        e.x = e.x + e.vx * m_dt;
        e.y = e.y + e.vy * m_dt;
    } else {
        e.x = event.x;
        e.y = event.y;
        const double vn = e.vx * event.nx + e.vy * event.ny;
        if (vn != 0.0) {
            e.vx = e.vx + event.nx * (ReflectionFactor * vn);
            e.vy = e.vy + event.ny * (ReflectionFactor * vn);
        }
        e.vx = e.vx + event.ux;
        e.vy = e.vy + event.uy;
        e.x = e.x + (m_dt - event.time) * e.vx;
        e.y = e.y + (m_dt - event.time) * e.vy;
    }
    keepInsideBox(e);
}
