#include <QtTest>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>

#include "CentreTerms.h"
#include "ElectronStep.h"
#include "EventScreen.h"
#include "Pi.h"
#include "SineCosine.h"
#include "VectorScreen.h"

namespace {

constexpr double Tick = 1.0 / 60.0;

// A box of columns x rows square cells with a centre in the middle of each, as the set-up
// lays them out, and one step over it from t0.
struct World
{
    World(int columns, int rows, double ionDistance, double ionRadius, double ionAmplitude,
          double ionFrequency = 3.0)
        : params{ionDistance, columns, rows, ionRadius, ionAmplitude, ionFrequency, 0, 100.0, 0}
        , width(columns * ionDistance)
        , height(rows * ionDistance)
    {
        const double corners[5][2] = {{0.0, 0.0}, {width, 0.0}, {width, height}, {0.0, height}, {0.0, 0.0}};
        for (int k = 0; k < 4; ++k)
            walls[k] = Wall::through(corners[k][0], corners[k][1], corners[k + 1][0], corners[k + 1][1]);
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < columns; ++j)
                ions.push_back(Ion{(j + 0.5) * ionDistance, (i + 0.5) * ionDistance, 0.0});
        }
    }

    ElectronStep &prepare(double t0, double dt)
    {
        step.setUp(params, width, height, walls, ions);
        step.begin(t0, dt);
        return step;
    }

    double radiusAt(const Ion &ion, double t) const
    {
        return params.ionRadius + params.ionAmplitude * sine(params.ionFrequency * t + ion.phase);
    }

    SimulationParams params;
    double width;
    double height;
    Wall walls[4];
    std::vector<Ion> ions;
    ElectronStep step;
};

Electron moved(ElectronStep &step, Electron e)
{
    step.advanceElectron(e);
    return e;
}

double length(double x, double y)
{
    return std::sqrt(x * x + y * y);
}

// The step as first written down, with no mend and no shortcuts: the result the optimised
// step must reproduce bit for bit for every electron it keeps inside the box. With chain
// false it is the step of one event at most, as the model first had it; with chain true the
// rest of the step after an event is searched again, as a step of its own, until there is
// no event or no time left or the limit of events is reached, and a wall reflects only an
// electron moving out through it.
struct DirectStep
{
    const World &world;
    double t0;
    double dt;
    bool chain = true;

    void wall(const Electron &e, const Wall &w, double interval, Collision &event) const
    {
        const double d = w.a * e.vx + w.b * e.vy;
        if (std::fabs(d) <= DBL_EPSILON || (chain && d >= 0.0))
            return;
        const double s = -(w.a * e.x + w.b * e.y + w.c) / d;
        if (s > 0.0 && s < interval + DBL_EPSILON && (event.none || s < event.time)) {
            event.none = false;
            event.time = s;
            event.x = e.x + e.vx * s;
            event.y = e.y + e.vy * s;
            event.nx = w.a;
            event.ny = w.b;
            event.ux = 0.0;
            event.uy = 0.0;
        }
    }

    void ion(const Electron &e, const Ion &c, double start, Collision &event) const
    {
        const SimulationParams &p = world.params;
        const double interval = event.interval;
        const double dx = e.x - c.x;
        const double dy = e.y - c.y;
        const double r1 = world.radiusAt(c, start);
        const double r2 = world.radiusAt(c, start + interval);
        const double k = (r2 - r1) / interval;
        const double A = e.vx * e.vx + e.vy * e.vy - k * k;
        const double B = 2.0 * dx * e.vx + 2.0 * dy * e.vy - (r2 - r1) * (2.0 * r1) / interval;
        const double C = dx * dx + dy * dy - r1 * r1;
        const double D = B * B - C * (4.0 * A);
        if (D < 0.0 || std::isnan(D))
            return;
        const double m = std::sqrt(D);
        for (double s : {(-B - m) / (2.0 * A), (m - B) / (2.0 * A)}) {
            const double gx = e.x + s * e.vx - c.x;
            const double gy = e.y + s * e.vy - c.y;
            const double theta = (s + start) * p.ionFrequency + c.phase;
            const double rho = p.ionRadius + p.ionAmplitude * sine(theta) + 0.1;
            const double g = std::sqrt(gx * gx + gy * gy);
            const double hx = c.x + gx * rho / g;
            const double hy = c.y + gy * rho / g;
            const double n = std::sqrt((hx - c.x) * (hx - c.x) + (hy - c.y) * (hy - c.y));
            const double nx = (hx - c.x) / n;
            const double ny = (hy - c.y) / n;
            const double w = p.ionAmplitude * cosine(theta);
            if (s > 0.0 && s < interval + DBL_EPSILON && (event.none || s < event.time)) {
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
    }

    static int cell(double coordinate, double size, int count)
    {
        return int(std::max(std::min(std::trunc(coordinate / size), double(count - 1)), 0.0));
    }

    // The earliest event from model time start over interval.
    Collision search(const Electron &e, double start, double interval) const
    {
        const SimulationParams &p = world.params;
        Collision event;
        event.interval = interval;
        const double xe = e.x + e.vx * interval;
        const double ye = e.y + e.vy * interval;
        for (const Wall &w : world.walls)
            wall(e, w, interval, event);
        const int c0 = cell(e.x, p.ionDistance, p.ionColumns), c1 = cell(xe, p.ionDistance, p.ionColumns);
        const int r0 = cell(e.y, p.ionDistance, p.ionRows), r1 = cell(ye, p.ionDistance, p.ionRows);
        for (int row = std::min(r0, r1); row <= std::max(r0, r1); ++row) {
            for (int column = std::min(c0, c1); column <= std::max(c0, c1); ++column)
                ion(e, world.ions[size_t(column + row * p.ionColumns)], start, event);
        }
        return event;
    }

    static void apply(Electron &e, const Collision &event)
    {
        e.x = event.x;
        e.y = event.y;
        const double vn = e.vx * event.nx + e.vy * event.ny;
        if (vn != 0.0) {
            e.vx = e.vx + event.nx * (-2.0 * vn);
            e.vy = e.vy + event.ny * (-2.0 * vn);
        }
        e.vx = e.vx + event.ux;
        e.vy = e.vy + event.uy;
    }

    // The electron at the step's end; events counts the events applied.
    Electron advance(Electron e, int *events = nullptr) const
    {
        Collision event = search(e, t0, dt);
        int applied = 0;
        double start = t0;
        double rest = dt;
        while (!event.none) {
            apply(e, event);
            ++applied;
            start = start + event.time;
            rest = rest - event.time;
            if (!chain || !(rest > 0.0) || applied == ElectronStep::EventLimitPerStep)
                break;
            event = search(e, start, rest);
        }
        if (events)
            *events = applied;
        e.x = e.x + rest * e.vx;
        e.y = e.y + rest * e.vy;
        return e;
    }
};

// Full precision, so that QCOMPARE tells values apart down to the last bit.
QByteArray exact(double value)
{
    return QByteArray::number(value, 'g', 17);
}

QByteArray exact(const Electron &e)
{
    return exact(e.x) + ' ' + exact(e.y) + ' ' + exact(e.vx) + ' ' + exact(e.vy);
}

bool sameBits(const Electron &a, const Electron &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The mend of a flight that ends outside [0, size]: mirrored back across the side crossed,
// the velocity turned inwards.
void mend(double &coordinate, double &velocity, double size)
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

Q_DECLARE_METATYPE(KickRule)
Q_DECLARE_METATYPE(Electron)

class TestElectronStep : public QObject
{
    Q_OBJECT

private slots:
    void freeFlightIsExact_data();
    void freeFlightIsExact();
    void wallReflection_data();
    void wallReflection();
    void cornerGoesToTheEarlierWallAndIsMendedAfter();
    void electronOnTheEdgeMovingOutIsMirrored_data();
    void electronOnTheEdgeMovingOutIsMirrored();
    void flightLongerThanTheBoxEndsInside();

    void fixedDiscMirrorsTheVelocity();
    void pulsatingDiscPutsTheElectronAtTheContactRadius_data();
    void pulsatingDiscPutsTheElectronAtTheContactRadius();
    void electronInsideAGrowingDiscLeavesByTheExitRoot();
    void speedEqualToTheGrowthRateGivesNoEvent();
    void contactAtTheStartIsNoEvent();
    void cellSearchFindsTheDiscAtTheEnd_data();
    void cellSearchFindsTheDiscAtTheEnd();

    void eventsAreCounted_data();
    void eventsAreCounted();

    void restOfTheStepIsAStepOfItsOwn_data();
    void restOfTheStepIsAStepOfItsOwn();

    void chainsOfSixteenEventsAtMostAreAsBefore();
    void chainCutAtTheLimitEndsOutsideTheDiscs();

    void matchesTheDirectStepBitForBit();
    void rootsLeaveErrnoAlone();
    void matchesTheDirectStepOnTheSides_data();
    void matchesTheDirectStepOnTheSides();
    void longFlightsMatchTheDirectStep_data();
    void longFlightsMatchTheDirectStep();

    void screenClearsOnlyWhatTheSearchFindsEmpty_data();
    void screenClearsOnlyWhatTheSearchFindsEmpty();
    void vectorScreenDecidesAsTheScreen_data();
    void vectorScreenDecidesAsTheScreen();
};

void TestElectronStep::freeFlightIsExact_data()
{
    QTest::addColumn<Electron>("electron");
    QTest::newRow("open space") << Electron{20.0, 20.0, 37.3, -11.9};
    QTest::newRow("along the bottom wall") << Electron{70.0, 0.0, 55.5, 0.0};
    QTest::newRow("along the left wall") << Electron{0.0, 90.0, 0.0, -80.25};
    QTest::newRow("at rest") << Electron{100.0, 100.0, 0.0, 0.0};
}

void TestElectronStep::freeFlightIsExact()
{
    QFETCH(Electron, electron);
    World world(2, 2, 100.0, 10.0, 5.0);
    const double dt = 1.0 / 60.0;
    ElectronStep &step = world.prepare(0.7, dt);
    QVERIFY(step.findEvent(electron).none);
    const Electron flown{electron.x + electron.vx * dt, electron.y + electron.vy * dt, electron.vx, electron.vy};
    QCOMPARE(exact(moved(step, electron)), exact(flown));
}

// Exact binary fractions, so that the wall is met at s exactly.
void TestElectronStep::wallReflection_data()
{
    QTest::addColumn<Electron>("electron");
    QTest::addColumn<double>("time");
    QTest::addColumn<Electron>("expected");
    QTest::newRow("right wall") << Electron{199.0, 20.0, 4.0, 0.0} << 0.25 << Electron{199.0, 20.0, -4.0, 0.0};
    QTest::newRow("top wall, slanted") << Electron{20.0, 199.0, 2.0, 4.0} << 0.25 << Electron{21.0, 199.0, 2.0, -4.0};
    QTest::newRow("reached at s = dt") << Electron{198.0, 20.0, 4.0, 0.0} << 0.5 << Electron{200.0, 20.0, -4.0, 0.0};
    QTest::newRow("left wall at s = dt") << Electron{2.0, 20.0, -4.0, 1.0} << 0.5 << Electron{0.0, 20.5, 4.0, 1.0};
}

void TestElectronStep::wallReflection()
{
    QFETCH(Electron, electron);
    QFETCH(double, time);
    QFETCH(Electron, expected);
    World world(2, 2, 100.0, 10.0, 0.0);
    ElectronStep &step = world.prepare(0.0, 0.5);
    const Collision event = step.findEvent(electron);
    QVERIFY(!event.none);
    QCOMPARE(exact(event.time), exact(time));
    QCOMPARE(exact(event.ux), exact(0.0));
    QCOMPARE(exact(event.uy), exact(0.0));
    QCOMPARE(exact(moved(step, electron)), exact(expected));
}

// Bottom and right wall both at s = 0.25: the bottom one, earlier in the order, is the event.
// The rest of the step then carries the electron through the right wall, where the mend
// mirrors it back.
void TestElectronStep::cornerGoesToTheEarlierWallAndIsMendedAfter()
{
    World world(2, 2, 100.0, 10.0, 0.0);
    ElectronStep &step = world.prepare(0.0, 0.375);
    const Electron electron{199.0, 1.0, 4.0, -4.0};
    const Collision event = step.findEvent(electron);
    QCOMPARE(exact(event.time), exact(0.25));
    QCOMPARE(exact(event.nx), exact(0.0));
    QCOMPARE(exact(event.ny), exact(1.0));
    QCOMPARE(exact(event.x), exact(200.0));
    QCOMPARE(exact(event.y), exact(0.0));
    QCOMPARE(exact(moved(step, electron)), exact(Electron{199.5, 0.5, -4.0, 4.0}));
}

// On the edge and moving out, s = 0 is no event; the free flight would leave the box.
void TestElectronStep::electronOnTheEdgeMovingOutIsMirrored_data()
{
    QTest::addColumn<Electron>("electron");
    QTest::addColumn<Electron>("expected");
    QTest::newRow("bottom") << Electron{20.0, 0.0, 1.0, -4.0} << Electron{20.5, 2.0, 1.0, 4.0};
    QTest::newRow("right") << Electron{200.0, 20.0, 4.0, 1.0} << Electron{198.0, 20.5, -4.0, 1.0};
    QTest::newRow("top") << Electron{20.0, 200.0, -1.0, 4.0} << Electron{19.5, 198.0, -1.0, -4.0};
    QTest::newRow("left") << Electron{0.0, 20.0, -4.0, -1.0} << Electron{2.0, 19.5, 4.0, -1.0};
    QTest::newRow("corner") << Electron{0.0, 0.0, -4.0, -2.0} << Electron{2.0, 1.0, 4.0, 2.0};
}

void TestElectronStep::electronOnTheEdgeMovingOutIsMirrored()
{
    QFETCH(Electron, electron);
    QFETCH(Electron, expected);
    World world(2, 2, 100.0, 10.0, 0.0);
    ElectronStep &step = world.prepare(0.0, 0.5);
    QVERIFY(step.findEvent(electron).none);
    QCOMPARE(exact(moved(step, electron)), exact(expected));
}

void TestElectronStep::flightLongerThanTheBoxEndsInside()
{
    World world(2, 2, 100.0, 10.0, 0.0);
    ElectronStep &step = world.prepare(0.0, 10.0);
    Electron electron{100.0, 100.0, 100.0, 0.0};
    for (int k = 0; k < 3; ++k) {
        step.advanceElectron(electron);
        QVERIFY(electron.x >= 0.0 && electron.x <= world.width);
        QCOMPARE(exact(electron.y), exact(100.0));
        QCOMPARE(exact(std::fabs(electron.vx)), exact(100.0));
    }
}

void TestElectronStep::fixedDiscMirrorsTheVelocity()
{
    World world(2, 2, 100.0, 10.0, 0.0);
    const double dt = 0.05;
    ElectronStep &step = world.prepare(0.0, dt);
    const Ion &ion = world.ions[0];
    const Electron electron{36.0, 55.0, 300.0, 0.0};
    const Collision event = step.findEvent(electron);
    QVERIFY(!event.none);
    QVERIFY(event.time > 0.0 && event.time < dt);
    QVERIFY(qAbs(length(event.x - ion.x, event.y - ion.y) - 10.1) < 1e-12);
    QVERIFY(event.nx < 0.0 && event.ny > 0.0);
    QVERIFY(qAbs(length(event.nx, event.ny) - 1.0) < 1e-15);

    const Electron after = moved(step, electron);
    const double vn = electron.vx * event.nx + electron.vy * event.ny;
    QVERIFY(qAbs(after.vx - (electron.vx - 2.0 * vn * event.nx)) < 1e-12);
    QVERIFY(qAbs(after.vy - (electron.vy - 2.0 * vn * event.ny)) < 1e-12);
    QVERIFY(qAbs(length(after.vx, after.vy) - 300.0) < 1e-12);
    QVERIFY(qAbs(after.x - (event.x + (dt - event.time) * after.vx)) < 1e-12);
}

// The elastic wall: v' = v - 2((v - u).n) n with u = A omega cos(theta) n, the mirror image
// plus twice the surface's speed.
void TestElectronStep::pulsatingDiscPutsTheElectronAtTheContactRadius_data()
{
    QTest::addColumn<KickRule>("rule");
    QTest::addColumn<double>("kickScale");  // the kick along the normal over cos(theta)
    QTest::newRow("the page's kick") << KickRule::Amplitude << 5.0;
    QTest::newRow("elastic wall") << KickRule::ElasticWall << 2.0 * 5.0 * 3.0;
}

void TestElectronStep::pulsatingDiscPutsTheElectronAtTheContactRadius()
{
    QFETCH(KickRule, rule);
    QFETCH(double, kickScale);
    World world(2, 2, 100.0, 10.0, 5.0, 3.0);
    world.ions[0].phase = 0.4;
    const double t0 = 1.3;
    const double dt = 0.05;
    ElectronStep &step = world.prepare(t0, dt);
    step.setKickRule(rule);
    const Ion &ion = world.ions[0];
    const Electron electron{30.0, 44.0, 400.0, 128.0};
    const Collision event = step.findEvent(electron);
    QVERIFY(!event.none);
    const double s = event.time;
    QVERIFY(s > 0.0 && s < dt);

    // The root: contact with the circle whose radius runs linearly over the step.
    const double r1 = world.radiusAt(ion, t0);
    const double r2 = world.radiusAt(ion, t0 + dt);
    const double reach = length(electron.x + electron.vx * s - ion.x, electron.y + electron.vy * s - ion.y);
    QVERIFY(qAbs(reach - (r1 + (r2 - r1) / dt * s)) < 1e-9);

    const double theta = (s + t0) * 3.0 + ion.phase;
    QVERIFY(qAbs(length(event.x - ion.x, event.y - ion.y) - (world.radiusAt(ion, t0 + s) + 0.1)) < 1e-9);
    const double w = kickScale * cosine(theta);
    QVERIFY(qAbs(event.ux - w * event.nx) < 1e-12);
    QVERIFY(qAbs(event.uy - w * event.ny) < 1e-12);

    const Electron after = moved(step, electron);
    const double vn = electron.vx * event.nx + electron.vy * event.ny;
    QVERIFY(vn < 0.0);
    QVERIFY(qAbs(after.vx - (electron.vx - 2.0 * vn * event.nx + w * event.nx)) < 1e-9);
    QVERIFY(qAbs(after.vy - (electron.vy - 2.0 * vn * event.ny + w * event.ny)) < 1e-9);
}

void TestElectronStep::electronInsideAGrowingDiscLeavesByTheExitRoot()
{
    World world(2, 2, 100.0, 10.0, 5.0, 3.0);
    const double t0 = 0.1;  // sin(3 t) rises: the disc grows
    const double dt = 1.0 / 60.0;
    ElectronStep &step = world.prepare(t0, dt);
    const Ion &ion = world.ions[0];
    const double r1 = world.radiusAt(ion, t0);
    const Electron electron{ion.x + r1 - 0.5, ion.y, 100.0, 0.0};
    const Collision event = step.findEvent(electron);
    QVERIFY(!event.none);
    QVERIFY(event.time > 0.0 && event.time < dt);
    QCOMPARE(exact(event.ny), exact(0.0));
    QCOMPARE(exact(event.nx), exact(1.0));
    QVERIFY(qAbs(event.x - (ion.x + world.radiusAt(ion, t0 + event.time) + 0.1)) < 1e-9);
}

// With ionFrequency = pi, phase 0, t0 = 0 and dt = 0.5 the radius runs from exactly 10 to
// exactly 15, at the rate 10 of the electron's speed: A = 0, and the true contact at s = dt
// is not an event.
void TestElectronStep::speedEqualToTheGrowthRateGivesNoEvent()
{
    World world(1, 1, 100.0, 10.0, 5.0, Pi);
    const double dt = 0.5;
    const Ion &ion = world.ions[0];
    QCOMPARE(exact(world.radiusAt(ion, 0.0)), exact(10.0));
    QCOMPARE(exact(world.radiusAt(ion, dt)), exact(15.0));
    ElectronStep &step = world.prepare(0.0, dt);
    const Electron electron{ion.x - 20.0, ion.y, 10.0, 0.0};
    QVERIFY(step.findEvent(electron).none);
    QCOMPARE(exact(moved(step, electron).x), exact(ion.x - 15.0));
}

// On the surface and heading inwards the entry root is s = 0, no event; the exit root lies
// beyond the step, so the electron flies into the disc.
void TestElectronStep::contactAtTheStartIsNoEvent()
{
    World world(1, 1, 100.0, 10.0, 0.0);
    ElectronStep &step = world.prepare(0.0, 1.0 / 60.0);
    const Ion &ion = world.ions[0];
    const Electron electron{ion.x + 10.0, ion.y, -100.0, 0.0};
    QVERIFY(step.findEvent(electron).none);
    QCOMPARE(exact(moved(step, electron).x), exact(electron.x + electron.vx * (1.0 / 60.0)));
}

// The disc struck lies in the cell of the end point, not of the start; on the right wall
// the column is limited to the last one.
void TestElectronStep::cellSearchFindsTheDiscAtTheEnd_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<Electron>("electron");
    QTest::addColumn<double>("nx");
    QTest::addColumn<double>("ny");
    QTest::newRow("rightwards") << 2 << 1 << Electron{39.0, 20.0, 900.0, 0.0} << -1.0 << 0.0;
    QTest::newRow("leftwards") << 2 << 1 << Electron{41.0, 20.0, -900.0, 0.0} << 1.0 << 0.0;
    QTest::newRow("upwards") << 1 << 2 << Electron{20.0, 39.0, 0.0, 900.0} << 0.0 << -1.0;
    QTest::newRow("from the right wall") << 2 << 1 << Electron{80.0, 20.0, -900.0, 0.0} << 1.0 << 0.0;
    QTest::newRow("from the top wall") << 1 << 2 << Electron{20.0, 80.0, 0.0, -900.0} << 0.0 << 1.0;
}

void TestElectronStep::cellSearchFindsTheDiscAtTheEnd()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(Electron, electron);
    QFETCH(double, nx);
    QFETCH(double, ny);
    World world(columns, rows, 40.0, 10.0, 0.0);
    ElectronStep &step = world.prepare(0.0, 1.0 / 60.0);
    const Collision event = step.findEvent(electron);
    QVERIFY(!event.none);
    QCOMPARE(exact(event.nx), exact(nx));
    QCOMPARE(exact(event.ny), exact(ny));
}

// One step of 0.5 over a 2 x 2 box of fixed discs of radius 10 at (50, 50), (150, 50), ...
void TestElectronStep::eventsAreCounted_data()
{
    QTest::addColumn<Electron>("electron");
    QTest::addColumn<int>("centreCollisions");
    QTest::addColumn<int>("wallReflections");
    QTest::newRow("free flight") << Electron{20.0, 20.0, 4.0, 2.0} << 0 << 0;
    QTest::newRow("one wall") << Electron{199.0, 20.0, 4.0, 0.0} << 0 << 1;
    QTest::newRow("one centre") << Electron{36.0, 50.0, 20.0, 0.0} << 1 << 0;
    QTest::newRow("a wall, then the fold at the next") << Electron{199.0, 1.0, 4.0, -4.0} << 0 << 2;
    QTest::newRow("on the edge moving out: the fold") << Electron{20.0, 0.0, 1.0, -4.0} << 0 << 1;
}

void TestElectronStep::eventsAreCounted()
{
    QFETCH(Electron, electron);
    QFETCH(int, centreCollisions);
    QFETCH(int, wallReflections);
    World world(2, 2, 100.0, 10.0, 0.0);
    ElectronStep &step = world.prepare(0.0, 0.5);
    EventCounts counts;
    counts.centreCollisions = 10;
    counts.wallReflections = 20;
    step.advanceElectron(electron, counts);
    QCOMPARE(counts.centreCollisions, std::uint64_t(10 + centreCollisions));
    QCOMPARE(counts.wallReflections, std::uint64_t(20 + wallReflections));
}

// Fixed discs of radius 10 (contact at 10.1) in cells of 100 unless noted, one step from
// time 0. Every case ends outside the discs and inside the box; the step of one event would
// carry the first five through a disc or a wall.
void TestElectronStep::restOfTheStepIsAStepOfItsOwn_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<double>("ionRadius");
    QTest::addColumn<double>("ionAmplitude");
    QTest::addColumn<double>("dt");
    QTest::addColumn<Electron>("electron");
    QTest::addColumn<int>("centreCollisions");
    QTest::addColumn<int>("wallReflections");
    QTest::newRow("wall, then centre") << 1 << 10.0 << 0.0 << 0.5 << Electron{5.0, 50.0, -100.0, 0.0} << 1 << 1;
    QTest::newRow("centre, then wall") << 1 << 10.0 << 0.0 << 0.5 << Electron{30.0, 50.0, 100.0, 0.0} << 1 << 1;
    QTest::newRow("two centres") << 2 << 10.0 << 0.0 << 0.5 << Electron{100.0, 50.0, 300.0, 0.0} << 2 << 0;
    QTest::newRow("a corner") << 2 << 10.0 << 0.0 << 0.5 << Electron{198.0, 90.0, 40.0, 40.0} << 0 << 2;
    QTest::newRow("a hundred walls") << 1 << 0.0 << 0.0 << 1.0 << Electron{50.0, 20.0, 10000.0, 0.0} << 0 << 100;
    QTest::newRow("a rest of exactly 0") << 2 << 10.0 << 0.0 << 0.5 << Electron{198.0, 98.0, 4.0, 4.0} << 0 << 1;
    // Radius 10 + 5 sin 3t grows at 12 to 15 over the step. A reflection turns the electron's
    // outward speed u into w - u, with a surface velocity w of at most 5: the electron never
    // outruns the surface, which catches it again after every contact.
    QTest::newRow("a growing centre catches it again") << 1 << 10.0 << 5.0 << 0.2 << Electron{39.5, 50.0, 2.0, 0.0}
                                                       << 15 << 0;
}

void TestElectronStep::restOfTheStepIsAStepOfItsOwn()
{
    QFETCH(int, columns);
    QFETCH(double, ionRadius);
    QFETCH(double, ionAmplitude);
    QFETCH(double, dt);
    QFETCH(Electron, electron);
    QFETCH(int, centreCollisions);
    QFETCH(int, wallReflections);
    World world(columns, 1, 100.0, ionRadius, ionAmplitude);
    ElectronStep &step = world.prepare(0.0, dt);
    Electron expected = DirectStep{world, 0.0, dt}.advance(electron);
    mend(expected.x, expected.vx, world.width);
    mend(expected.y, expected.vy, world.height);

    EventCounts counts;
    Electron actual = electron;
    step.advanceElectron(actual, counts);
    QCOMPARE(exact(actual), exact(expected));
    QCOMPARE(counts.centreCollisions, std::uint64_t(centreCollisions));
    QCOMPARE(counts.wallReflections, std::uint64_t(wallReflections));
    QVERIFY(actual.x >= 0.0 && actual.x <= world.width && actual.y >= 0.0 && actual.y <= world.height);
    for (const Ion &ion : world.ions)
        QVERIFY(length(actual.x - ion.x, actual.y - ion.y) > world.radiusAt(ion, dt));
}

// FNV-1a over the bits of the electron, added to hash.
void addToHash(const Electron &e, std::uint64_t &hash)
{
    unsigned char bytes[sizeof e];
    std::memcpy(bytes, &e, sizeof e);
    for (unsigned char byte : bytes)
        hash = (hash ^ byte) * 0x100000001b3u;
}

// The step once ended every chain at its 16th event. Fast electrons, 100 to 30 000 units per
// unit of time, at the page's smallest spacing: the 19 292 of them that meet 16 events at
// most end the step with the bits the step of at most 16 events gave them (the hash of their
// states was taken with it, and again from this step when the model got its own sine and
// cosine), and the other 708 meet up to 55.
void TestElectronStep::chainsOfSixteenEventsAtMostAreAsBefore()
{
    World world(6, 5, 34.5, 10.0, 5.0, 3.0);
    for (size_t k = 0; k < world.ions.size(); ++k)
        world.ions[k].phase = 2.0 * Pi * double(k) / double(world.ions.size());
    world.step.setUp(world.params, world.width, world.height, world.walls, world.ions);
    std::mt19937_64 random(20261221);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uint64_t hash = 0xcbf29ce484222325u;
    int asBefore = 0;
    int longer = 0;
    std::uint64_t longest = 0;
    for (int round = 0; round < 4; ++round) {
        world.step.begin(1.3 + round * 0.7, Tick);
        for (int n = 0; n < 5000; ++n) {
            const double speed = 100.0 * std::pow(300.0, unit(random));
            const double angle = 2.0 * Pi * unit(random);
            Electron e{unit(random) * world.width, unit(random) * world.height, speed * cosine(angle),
                       speed * sine(angle)};
            EventCounts counts;
            world.step.advanceElectron(e, counts);
            longest = std::max(longest, counts.longestChain);
            if (counts.longestChain <= 16) {
                addToHash(e, hash);
                ++asBefore;
            } else {
                ++longer;
            }
        }
    }
    QCOMPARE(asBefore, 19292);
    QCOMPARE(longer, 708);
    QCOMPARE(longest, std::uint64_t(55));
    QCOMPARE(QByteArray::number(qulonglong(hash), 16), QByteArray("570af05dc493ebd2"));
}

// Between the left wall and a fixed disc the electron meets the wall and the disc in turn, in
// this step more often than the limit: it flies 40 units to the disc (radius 10 at x = 40),
// is put at its contact radius (x = 39.9) and flies 39.9 units back. The rest after the last
// event, at the disc, is 85 units: flown unchecked and folded back at the wall, it would end
// inside the disc at x = 45.1, and the electron is put on the disc's contact radius instead.
void TestElectronStep::chainCutAtTheLimitEndsOutsideTheDiscs()
{
    World world(1, 1, 100.0, 10.0, 0.0);
    const double speed = 1000.0;
    const double pairs = ElectronStep::EventLimitPerStep / 2;
    const double dt = (20.0 + 40.0 * pairs + 39.9 * (pairs - 1.0) + 85.0) / speed;
    ElectronStep &step = world.prepare(0.0, dt);
    Electron electron{20.0, 50.0, -speed, 0.0};
    EventCounts counts;
    step.advanceElectron(electron, counts);
    QCOMPARE(counts.cutChains, std::uint64_t(1));
    QCOMPARE(counts.longestChain, std::uint64_t(ElectronStep::EventLimitPerStep));
    QCOMPARE(counts.wallReflections + counts.centreCollisions, std::uint64_t(ElectronStep::EventLimitPerStep) + 1);
    QVERIFY(qAbs(electron.x - 39.9) < 1e-9);
    QCOMPARE(exact(electron.y), exact(50.0));
    QCOMPARE(exact(std::fabs(electron.vx)), exact(speed));
}

// Random electrons, many near walls, on walls, inside discs and slow enough to be overtaken
// by a growing disc, over the page's grid with shuffled phases and at varied times. Those
// with one event at most move exactly as in the step of one event.
void TestElectronStep::matchesTheDirectStepBitForBit()
{
    World world(6, 5, 34.5, 10.0, 5.0, 3.0);
    std::mt19937_64 random(20240601);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (size_t k = 0; k < world.ions.size(); ++k)
        world.ions[k].phase = 2.0 * Pi * double(k) / double(world.ions.size());

    int oneEventAtMost = 0;
    int chained = 0;
    int mended = 0;
    for (int round = 0; round < 20; ++round) {
        const double t0 = round * 0.37;
        const double dt = round % 4 == 0 ? 0.2 : 1.0 / 60.0;
        ElectronStep &step = world.prepare(t0, dt);
        const DirectStep direct{world, t0, dt};
        const DirectStep oneEvent{world, t0, dt, false};
        for (int n = 0; n < 5000; ++n) {
            double x = unit(random) * world.width;
            double y = unit(random) * world.height;
            switch (n % 5) {
            case 0: x = n % 2 ? 0.0 : world.width; break;
            case 1: y = unit(random) * 2.0; break;
            default: break;
            }
            const double speed = n % 3 ? 50.0 + 250.0 * unit(random) : 30.0 * unit(random);
            const double angle = 2.0 * Pi * unit(random);
            const Electron electron{x, y, speed * cosine(angle), speed * sine(angle)};

            int events = 0;
            Electron expected = direct.advance(electron, &events);
            if (events <= 1) {
                QVERIFY(sameBits(oneEvent.advance(electron), expected));
                ++oneEventAtMost;
            } else {
                ++chained;
            }
            const bool inside = expected.x >= 0.0 && expected.x <= world.width && expected.y >= 0.0
                                && expected.y <= world.height;
            mended += inside ? 0 : 1;
            mend(expected.x, expected.vx, world.width);
            mend(expected.y, expected.vy, world.height);
            const Electron actual = moved(step, electron);
            if (!sameBits(actual, expected))
                QFAIL(qPrintable(QStringLiteral("round %1, electron %2: %3 %4 %5 %6")
                                     .arg(round).arg(n).arg(x, 0, 'g', 17).arg(y, 0, 'g', 17)
                                     .arg(electron.vx, 0, 'g', 17).arg(electron.vy, 0, 'g', 17)));
        }
    }
    QVERIFY(mended > 0);
    QVERIFY(chained > 100);
    QVERIFY(oneEventAtMost > 80000);
}

// Most centres tested are missed, with a negative discriminant; its root must not take the C
// library's path for a negative argument, which sets errno (and is slow) whatever the build.
void TestElectronStep::rootsLeaveErrnoAlone()
{
    World world(6, 5, 34.5, 10.0, 5.0, 3.0);
    ElectronStep &step = world.prepare(0.4, 1.0 / 60.0);
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    errno = 0;
    for (int n = 0; n < 2000; ++n) {
        Electron electron{unit(random) * world.width, unit(random) * world.height, 600.0 * unit(random) - 300.0,
                          600.0 * unit(random) - 300.0};
        step.advanceElectron(electron);
    }
    QCOMPARE(errno, 0);
}

// A spacing for which the right side's c is 3 units in the last place below the width and the
// top side's below the height: on those sides an electron moving in meets the side at once.
// Zero velocity components of either sign, points exactly on the sides, and an end point
// on a cell's bound.
void TestElectronStep::matchesTheDirectStepOnTheSides_data()
{
    const double spacing = 38.399999999999991;
    const double width = 6 * spacing;
    const double height = 5 * spacing;
    QTest::addColumn<Electron>("electron");
    QTest::newRow("right side, along it") << Electron{width, 100.0, 0.0, 50.0};
    QTest::newRow("right side, along it, -0") << Electron{width, 100.0, -0.0, -50.0};
    QTest::newRow("right side, moving in") << Electron{width, 100.0, -50.0, 20.0};
    QTest::newRow("right side, moving out") << Electron{width, 100.0, 50.0, 20.0};
    QTest::newRow("top side, moving in") << Electron{100.0, height, 30.0, -40.0};
    QTest::newRow("top side, along it, -0") << Electron{100.0, height, 30.0, -0.0};
    QTest::newRow("top right corner at rest") << Electron{width, height, 0.0, 0.0};
    QTest::newRow("left side at -0, moving in") << Electron{-0.0, 50.0, 40.0, -0.0};
    QTest::newRow("bottom side at -0, moving out") << Electron{100.0, -0.0, 30.0, -40.0};
    QTest::newRow("ends on a cell bound") << Electron{spacing - 1.5, 100.0, 90.0, 0.0};
}

void TestElectronStep::matchesTheDirectStepOnTheSides()
{
    QFETCH(Electron, electron);
    World world(6, 5, 38.399999999999991, 10.0, 5.0, 3.0);
    QVERIFY(world.walls[1].c < world.width && world.walls[2].c < world.height);
    const double t0 = 0.3;
    const double dt = 1.0 / 60.0;
    ElectronStep &step = world.prepare(t0, dt);
    Electron expected = DirectStep{world, t0, dt}.advance(electron);
    mend(expected.x, expected.vx, world.width);
    mend(expected.y, expected.vy, world.height);
    QCOMPARE(exact(moved(step, electron)), exact(expected));
}

// Flights across tens to a thousand cells in one step, which the step follows cell by cell,
// on grids up to the largest and with the discs' margins down to the narrowest the batch
// command accepts: every electron that stays in the box ends the step with the direct step's
// bits; where each search spans a million cells, the first event of each is compared.
void TestElectronStep::longFlightsMatchTheDirectStep_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<double>("frequency");
    QTest::addColumn<double>("dt");
    QTest::addColumn<double>("slowest");
    QTest::addColumn<double>("fastest");
    QTest::addColumn<int>("electrons");
    QTest::addColumn<bool>("wholeStep");
    QTest::newRow("100 x 100, smallest spacing") << 100 << 34.5 << 3.0 << Tick << 3e3 << 3e5 << 300 << true;
    QTest::newRow("50 x 50, margins just apart") << 50 << 30.200000000000003 << 3.0 << Tick << 1e4 << 1e5 << 300 << true;
    QTest::newRow("50 x 50, fastest surface") << 50 << 31.0 << 1200.0 << Tick << 1e4 << 1e5 << 300 << true;
    QTest::newRow("40 x 40, long step") << 40 << 94.5 << 3.0 << 0.2 << 2e3 << 2e4 << 300 << true;
    QTest::newRow("1000 x 1000, the fastest record") << 1000 << 30.2000001 << 3.0 << 1.0 / 33113.0 << 1e9 << 1e9 << 24
                                                    << false;
}

void TestElectronStep::longFlightsMatchTheDirectStep()
{
    QFETCH(int, side);
    QFETCH(double, spacing);
    QFETCH(double, frequency);
    QFETCH(double, dt);
    QFETCH(double, slowest);
    QFETCH(double, fastest);
    QFETCH(int, electrons);
    QFETCH(bool, wholeStep);
    World world(side, side, spacing, 10.0, 5.0, frequency);
    for (size_t k = 0; k < world.ions.size(); ++k)
        world.ions[k].phase = 2.0 * Pi * double((k * 7919) % world.ions.size()) / double(world.ions.size());
    const double t0 = 1.7;
    ElectronStep &step = world.prepare(t0, dt);
    const DirectStep direct{world, t0, dt};
    std::mt19937_64 random(27182818);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int compared = 0;
    for (int n = 0; n < electrons; ++n) {
        const double speed = slowest * std::pow(fastest / slowest, unit(random));
        // Every eighth along a diagonal or an axis, where the strips meet at corners.
        const double angle = n % 8 == 0 ? Pi / 4.0 * double(n / 8 % 8) : 2.0 * Pi * unit(random);
        const Electron electron{unit(random) * world.width, unit(random) * world.height, speed * std::cos(angle),
                                speed * std::sin(angle)};
        const QByteArray where = QByteArray::number(n) + ": " + exact(electron);
        if (!wholeStep) {
            const Collision expected = direct.search(electron, t0, dt);
            const Collision actual = step.findEvent(electron);
            QVERIFY2(!expected.none, where.constData());
            QCOMPARE(actual.none, expected.none);
            QVERIFY2(actual.time == expected.time && actual.x == expected.x && actual.y == expected.y
                         && actual.nx == expected.nx && actual.ny == expected.ny && actual.ux == expected.ux
                         && actual.uy == expected.uy,
                     where.constData());
            ++compared;
            continue;
        }
        Electron expected = direct.advance(electron);
        if (!(expected.x >= 0.0 && expected.x <= world.width && expected.y >= 0.0 && expected.y <= world.height))
            continue;
        QVERIFY2(sameBits(moved(step, electron), expected), where.constData());
        ++compared;
    }
    QVERIFY2(compared > electrons * 3 / 4, qPrintable(QString::number(compared)));
}

// Grids, spacings and steps where the screen has walls, one cell and many cells to rule on.
void TestElectronStep::screenClearsOnlyWhatTheSearchFindsEmpty_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<double>("dt");
    QTest::addColumn<double>("fastest");
    QTest::newRow("page, smallest spacing") << 6 << 5 << 34.5 << 1.0 / 60.0 << 300.0;
    QTest::newRow("page, largest spacing") << 24 << 20 << 94.5 << 1.0 / 60.0 << 300.0;
    QTest::newRow("long step, many cells") << 12 << 10 << 34.5 << 0.2 << 300.0;
    QTest::newRow("fast electrons") << 6 << 5 << 34.5 << 1.0 / 60.0 << 3000.0;
    QTest::newRow("one cell") << 1 << 1 << 50.0 << 1.0 / 60.0 << 300.0;
}

// The screen's rule held against the exact search: wherever the screen says "no event", over
// a prepared step or over the rest of one after an event, the direct step finds none. The
// rests come from real first events, at centres and at walls.
void TestElectronStep::screenClearsOnlyWhatTheSearchFindsEmpty()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(double, spacing);
    QFETCH(double, dt);
    QFETCH(double, fastest);
    World world(columns, rows, spacing, 10.0, 5.0, 3.0);
    for (size_t k = 0; k < world.ions.size(); ++k)
        world.ions[k].phase = 2.0 * Pi * double(k) / double(world.ions.size());
    const double t0 = 0.45;
    ElectronStep &step = world.prepare(t0, dt);
    CentreTerms centres;
    centres.setUp(world.params, world.ions);
    centres.plan(t0, dt, 1);
    centres.prepare(0, centres.count());
    EventScreen screen;
    screen.setUp(world.params, world.walls, world.ions.size());
    QVERIFY(screen.applies());
    const DirectStep direct{world, t0, dt};

    std::mt19937_64 random(314159);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int cleared = 0;
    int rests = 0;
    int restsCleared = 0;
    constexpr int Electrons = 40000;
    for (int n = 0; n < Electrons; ++n) {
        const double speed = fastest * unit(random);
        const double angle = 2.0 * Pi * unit(random);
        Electron e{unit(random) * world.width, unit(random) * world.height, speed * cosine(angle),
                   speed * sine(angle)};
        const bool firstFound = !direct.search(e, t0, dt).none;
        if (!screen.mayMeetEvent(e, centres.steps().front())) {
            QVERIFY2(!firstFound, qPrintable(exact(e)));
            ++cleared;
        }
        const Collision last = step.findEvent(e);
        if (last.none)
            continue;
        DirectStep::apply(e, last);
        const Interval rest = intervalFrom(t0 + last.time, dt - last.time);
        if (!(rest.dt > 0.0))
            continue;
        ++rests;
        if (!screen.mayMeetEvent(e, rest, centres, last)) {
            QVERIFY2(direct.search(e, rest.t0, rest.dt).none, qPrintable(exact(e)));
            ++restsCleared;
        }
    }
    // A screen that cleared nothing would keep the rule too.
    QVERIFY2(cleared > Electrons / 8, qPrintable(QString::number(cleared)));
    QVERIFY2(restsCleared > rests / 8, qPrintable(QString::number(restsCleared) + " of " + QString::number(rests)));
}

void TestElectronStep::vectorScreenDecidesAsTheScreen_data()
{
    screenClearsOnlyWhatTheSearchFindsEmpty_data();
}

// Electrons drawn at random, and the awkward ones: on the bounds of cells and on the sides,
// at rest, outside the box, not numbers. Each that the vector screen clears, the screen clears
// too and it ends where the scalar step puts it, bit for bit; each it finds may meet an event, the screen finds may
// too; the rest are left to the scalar step, in order.
void TestElectronStep::vectorScreenDecidesAsTheScreen()
{
    if (!VectorScreen::offered())
        QSKIP("the processor has no vector screen");
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(double, spacing);
    QFETCH(double, dt);
    QFETCH(double, fastest);
    World world(columns, rows, spacing, 10.0, 5.0, 3.0);
    for (size_t k = 0; k < world.ions.size(); ++k)
        world.ions[k].phase = 2.0 * Pi * double(k) / double(world.ions.size());
    const double t0 = 0.45;
    CentreTerms centres;
    centres.setUp(world.params, world.ions);
    centres.plan(t0, dt, 1);
    centres.prepare(0, centres.count());
    const CentreTerms::Step &step = centres.steps().front();
    EventScreen screen;
    screen.setUp(world.params, world.walls, world.ions.size());
    VectorScreen lanes;
    lanes.setUp(world.params, world.walls, world.width, world.height);
    ElectronStep &scalar = world.prepare(t0, dt);
    scalar.setVectorScreen(false);

    std::mt19937_64 random(271828);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double awkwardPlaces[] = {0.0, spacing, std::nextafter(spacing, 0.0), 2.0 * spacing, world.width,
                                    world.width + 1.0, -1.0, NAN};
    const double awkwardVelocities[] = {0.0, -0.0, fastest, -fastest, spacing / dt, HUGE_VAL, NAN};
    std::vector<Electron> electrons(VectorScreen::BlockSize * 40);
    for (size_t n = 0; n < electrons.size(); ++n) {
        const double speed = fastest * unit(random);
        const double angle = 2.0 * Pi * unit(random);
        Electron &e = electrons[n];
        e = Electron{unit(random) * world.width, unit(random) * world.height, speed * cosine(angle),
                     speed * sine(angle)};
        if (n % 7 == 0)
            e.x = awkwardPlaces[random() % std::size(awkwardPlaces)];
        if (n % 11 == 0)
            e.y = awkwardPlaces[random() % std::size(awkwardPlaces)];
        if (n % 13 == 0)
            e.vx = awkwardVelocities[random() % std::size(awkwardVelocities)];
    }

    // A segment that ends in a neighbouring cell, across a side or a corner.
    const CellGrid grid = CellGrid::of(world.params);
    const auto endsNextDoor = [&](const Electron &e) {
        const CellRange r = cellRange(grid, e.x, e.y, e.x + e.vx * dt, e.y + e.vy * dt);
        const int columns = std::abs(r.endColumn - r.startColumn);
        const int rows = std::abs(r.endRow - r.startRow);
        return std::max(columns, rows) == 1;
    };
    size_t decided = 0;
    size_t nextDoor = 0;
    size_t nextDoorDecided = 0;
    std::uint32_t rest[VectorScreen::BlockSize + 3];
    size_t count = 0;
    for (size_t block = 0; block < electrons.size(); block += count) {
        // The first block is three short of a whole one and of whole groups of four, which
        // leaves the last three electrons, less than a group.
        count = std::min(VectorScreen::BlockSize - 3 * (block == 0), electrons.size() - block);
        std::vector<Electron> moved(electrons.begin() + long(block), electrons.begin() + long(block + count));
        const size_t left = lanes.flyCleared(moved.data(), count, step, rest);
        size_t next = 0;
        for (size_t k = 0; k < count; ++k) {
            const Electron &e = electrons[block + k];
            const bool mayMeet = screen.mayMeetEvent(e, step);
            const bool crosses = endsNextDoor(e);
            nextDoor += crosses;
            if (next < left && (rest[next] & ~VectorScreen::MayMeetEvent) == k) {
                QVERIFY2(sameBits(moved[k], e), qPrintable(exact(e)));
                if (rest[next] & VectorScreen::MayMeetEvent) {
                    QVERIFY2(mayMeet, qPrintable(exact(e)));
                    ++decided;
                    nextDoorDecided += crosses;
                }
                ++next;
                continue;
            }
            QVERIFY2(!mayMeet, qPrintable(exact(e)));
            QVERIFY2(sameBits(moved[k], ::moved(scalar, e)), qPrintable(exact(e)));
            ++decided;
            nextDoorDecided += crosses;
        }
        QCOMPARE(next, left);
    }
    // Even the long steps and fast electrons mostly stay in one cell or end in the next, which
    // the vector screen decides as well.
    QVERIFY2(decided > electrons.size() / 3, qPrintable(QString::number(decided)));
    QVERIFY2(nextDoorDecided >= nextDoor * 3 / 4,
             qPrintable(QString::number(nextDoorDecided) + " of " + QString::number(nextDoor)));
}

QTEST_GUILESS_MAIN(TestElectronStep)
#include "tst_electronstep.moc"
