/*
 * Moves point electrons in straight lines through a walled box holding a grid of discs whose radii
 * pulsate. Setting parameters rebuilds the discs, the electrons and the walls and puts the clock
 * back to 0. Each time step then treats every electron on its own: walls and nearby discs compete
 * for one collision record, the earliest contact wins, and the electron is reflected there and
 * flies on for the rest of the step. Phases, positions and directions come from one shared random
 * generator, so the order of draws decides the result.
 */
#include "Simulation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double ContactMargin = 0.1;
constexpr double ReflectionFactor = -2.0;

// Grid cell of a coordinate: truncated towards zero, then limited to 0 ... count - 1.
int cellOf(double coordinate, double cellSize, int count)
{
    // Limited while still a double, because converting a value outside the range of int is
    // undefined. With cells of 64.5 and 12 columns, 130 gives cell 2 and 800 gives 12, limited to
    // 11.
    double cell = std::trunc(coordinate / cellSize);
    cell = std::min(cell, double(count - 1));
    cell = std::max(cell, 0.0);
    return int(cell);
}

} // namespace

Simulation::Simulation(const SimulationParams &params, QObject *parent)
    : QObject(parent)
    , m_params(params)
{
    // The signal sent from here reaches nobody, as nothing can be connected to the object yet.
    setParams(params);
}

Simulation::~Simulation() = default;

double Simulation::radiusAt(const Ion &ion, double t) const
{
    // The bare radius, without ContactMargin, which is added only where a contact point is placed.
    return m_params.ionRadius + m_params.ionAmplitude * std::sin(m_params.ionFrequency * t + ion.phase);
}

void Simulation::setParams(const SimulationParams &params)
{
    // The order matters: the helpers read m_params, electrons need the box size and the final
    // phases to keep clear of the discs, and the walls need the box size. The generator is not
    // restarted, so setting the same record twice continues its sequence.
    m_params = params;
    m_time = 0.0;
    m_width = double(params.ionColumns) * params.ionDistance;
    m_height = double(params.ionRows) * params.ionDistance;
    placeIons();
    if (m_params.phaseMode == 1)
        shufflePhases();
    placeElectrons();
    buildWalls();
    emit paramsChanged();
}

void Simulation::placeIons()
{
    m_ions.clear();
    if (m_params.ionColumns <= 0 || m_params.ionRows <= 0)
        return;
    // Widened before multiplying, so that the product cannot overflow 32 bits.
    m_ions.reserve(size_t(m_params.ionColumns) * size_t(m_params.ionRows));
    for (int i = 0; i < m_params.ionRows; ++i) {
        // Stored row by row, so the disc of a cell is at column + row * ionColumns;
        // advanceElectron relies on this. In 12 columns, column 3 of row 1 is number 15.
        for (int j = 0; j < m_params.ionColumns; ++j)
            m_ions.push_back(Ion{(j + 0.5) * m_params.ionDistance, (i + 0.5) * m_params.ionDistance, 0.0});
    }
}

// Phases 2 pi k / N, dealt out in the order of the standard random shuffle.
void Simulation::shufflePhases()
{
    const size_t n = m_ions.size();
    std::vector<double> phases(n);
    for (size_t k = 0; k < n; ++k)
        phases[k] = (double(k) / double(n)) * 2.0 * Pi;
    // Entry k swaps with one of entries 0 to k, which takes one draw for each k from 1 on.
    for (size_t k = 1; k < n; ++k)
        std::swap(phases[k], phases[size_t(m_random.next()) % (k + 1)]);
    for (size_t k = 0; k < n; ++k)
        m_ions[k].phase = phases[k];
}

void Simulation::placeElectrons()
{
    m_electrons.clear();
    m_electrons.reserve(m_params.electronCount);
    while (m_electrons.size() < m_params.electronCount) {
        // Separate statements fix the order of the draws, y before x. A rejected position uses two
        // draws and an accepted one three, so changing the order or the test changes all later
        // electrons.
        const double fy = m_random.nextFraction();
        const double fx = m_random.nextFraction();
        const double x = fx * m_width;
        const double y = fy * m_height;
        if (isInsideAnyIon(x, y))
            continue;
        const double theta = 2.0 * m_random.nextFraction() * Pi;
        m_electrons.push_back(Electron{x, y, m_params.electronSpeed * std::cos(theta),
                                       m_params.electronSpeed * std::sin(theta)});
    }
}

// Whether (x, y) lies in or on some disc as the discs are at model time 0.
bool Simulation::isInsideAnyIon(double x, double y) const
{
    for (const Ion &ion : m_ions) {
        const double dx = x - ion.x;
        const double dy = y - ion.y;
        const double r0 = radiusAt(ion, 0.0);
        if (r0 * r0 + DBL_EPSILON >= dx * dx + dy * dy)
            return true;
    }
    return false;
}

void Simulation::buildWalls()
{
    // The first corner is repeated so that the fourth side also finds its end at k + 1.
    const double corners[5][2] = {{0.0, 0.0}, {m_width, 0.0}, {m_width, m_height}, {0.0, m_height}, {0.0, 0.0}};
    for (int k = 0; k < 4; ++k) {
        const double px = corners[k][0], py = corners[k][1];
        const double qx = corners[k + 1][0], qy = corners[k + 1][1];
        const double a = py - qy;
        const double b = qx - px;
        const double c = -(a * px + b * py);
        const double length = std::sqrt(a * a + b * b);
        // Divided by the length, (a, b) is a unit normal pointing into the box and ax + by + c the
        // distance from the wall. For a width of 774 the second wall becomes (-1, 0, 774).
        m_walls[k] = Wall{a / length, b / length, c / length};
    }
}

void Simulation::advance(double dt)
{
    const double t0 = m_time;
    for (Electron &electron : m_electrons)
        advanceElectron(electron, t0, dt);
    // The clock moves only after all electrons have used the same starting time.
    m_time = t0 + dt;
    emit advanced();
}

void Simulation::advanceElectron(Electron &e, double t0, double dt)
{
    Collision event;
    event.interval = dt;
    const double xe = e.x + e.vx * dt;
    const double ye = e.y + e.vy * dt;

    for (const Wall &wall : m_walls)
        findWallCollision(e, wall, event);

    const int columns[2] = {cellOf(e.x, m_params.ionDistance, m_params.ionColumns),
                            cellOf(xe, m_params.ionDistance, m_params.ionColumns)};
    const int rows[2] = {cellOf(e.y, m_params.ionDistance, m_params.ionRows),
                         cellOf(ye, m_params.ionDistance, m_params.ionRows)};
    // Without discs cellOf still returns cell 0, which would index an empty list.
    if (!m_ions.empty()) {
        // Only discs in the rectangle of cells between the start and the straight-line end are
        // tested, so a disc must not reach beyond its own cell.
        for (int row = std::min(rows[0], rows[1]); row <= std::max(rows[0], rows[1]); ++row) {
            for (int column = std::min(columns[0], columns[1]); column <= std::max(columns[0], columns[1]); ++column)
                findIonCollision(e, m_ions[size_t(column) + size_t(row) * size_t(m_params.ionColumns)], event, t0);
        }
    }

    if (event.none) {
        e.x = xe;
        e.y = ye;
    } else {
        e.x = event.x;
        e.y = event.y;
        // With a unit normal, adding -2 vn times it mirrors the normal part and keeps the rest:
        // velocity (3, -2) on normal (0, 1) has vn = -2 and becomes (3, 2).
        const double vn = e.vx * event.nx + e.vy * event.ny;
        if (vn != 0.0) {
            e.vx = e.vx + event.nx * (ReflectionFactor * vn);
            e.vy = e.vy + event.ny * (ReflectionFactor * vn);
        }
        e.vx = e.vx + event.ux;
        e.vy = e.vy + event.uy;
        e.x = e.x + (dt - event.time) * e.vx;
        e.y = e.y + (dt - event.time) * e.vy;
    }
    keepInsideBox(e);
}

void Simulation::findWallCollision(const Electron &e, const Wall &wall, Collision &event) const
{
    const double d = wall.a * e.vx + wall.b * e.vy;
    if (std::fabs(d) <= DBL_EPSILON)
        return;
    // Distance over closing speed: 4 from the wall at 100 per time unit gives s = 0.04. An
    // electron exactly on the wall gives 0, which is no contact; if it flies outwards,
    // keepInsideBox turns it back.
    const double s = -(wall.a * e.x + wall.b * e.y + wall.c) / d;
    if (!(s > 0.0 && s < event.interval + DBL_EPSILON))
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

// Contact of the moving point with the circle whose radius changes linearly over the step.
void Simulation::findIonCollision(const Electron &e, const Ion &c, Collision &event, double t0) const
{
    const double interval = event.interval;
    const double dx = e.x - c.x;
    const double dy = e.y - c.y;
    const double r1 = radiusAt(c, t0);
    const double r2 = radiusAt(c, t0 + interval);
    const double k = (r2 - r1) / interval;

    // Squaring |d + v s| = r1 + k s gives a s^2 + b s + cc = 0, with d the offset from the centre.
    // For d = (-20, 0), v = (100, 0) and a steady radius of 10, the roots are 0.1 on entering and
    // 0.3 on leaving.
    const double a = e.vx * e.vx + e.vy * e.vy - k * k;
    const double b = 2.0 * dx * e.vx + 2.0 * dy * e.vy - (r2 - r1) * (2.0 * r1) / interval;
    const double cc = dx * dx + dy * dy - r1 * r1;
    const double discriminant = b * b - cc * (4.0 * a);
    // The negated test also turns away a discriminant that is not a number, as a step of length 0
    // gives through k = 0 / 0.
    if (!(discriminant >= 0.0))
        return;
    const double m = std::sqrt(discriminant);
    const double roots[2] = {(-b - m) / (2.0 * a), (m - b) / (2.0 * a)};

    for (double s : roots) {
        if (!(s > 0.0 && s < interval + DBL_EPSILON))
            continue;
        if (!(event.none || s < event.time))
            continue;
        const double qx = e.x + s * e.vx;
        const double qy = e.y + s * e.vy;
        const double gx = qx - c.x;
        const double gy = qy - c.y;
        const double theta = (s + t0) * m_params.ionFrequency + c.phase;
        // The linear radius only finds the time; the point is then set on the sine law's circle at
        // that time, widened by the margin so that it lies just outside the disc.
        const double rho = m_params.ionRadius + m_params.ionAmplitude * std::sin(theta) + ContactMargin;
        const double g = std::sqrt(gx * gx + gy * gy);
        const double hx = c.x + gx * rho / g;
        const double hy = c.y + gy * rho / g;
        const double nLength = std::sqrt((hx - c.x) * (hx - c.x) + (hy - c.y) * (hy - c.y));
        const double nx = (hx - c.x) / nLength;
        const double ny = (hy - c.y) / nLength;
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
}

// An electron that the step carried across a wall is mirrored back across it.
void Simulation::keepInsideBox(Electron &e) const
{
    // Each axis is handled by itself, so an electron past a corner is mirrored in both. With a
    // width of 774, x = 776 becomes 772.
    if (e.x < 0.0) {
        e.x = -e.x;
        e.vx = -e.vx;
    } else if (e.x > m_width) {
        e.x = 2.0 * m_width - e.x;
        e.vx = -e.vx;
    }
    if (e.y < 0.0) {
        e.y = -e.y;
        e.vy = -e.vy;
    } else if (e.y > m_height) {
        e.y = 2.0 * m_height - e.y;
        e.vy = -e.vy;
    }
}
