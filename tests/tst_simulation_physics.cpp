#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ModelFixtures.h"
#include "Simulation.h"

namespace {

// Index of the first electron outside the box or not finite, -1 if there is none.
int firstStrayElectron(const Simulation &simulation)
{
    const std::vector<Electron> &electrons = simulation.electrons();
    for (size_t k = 0; k < electrons.size(); ++k) {
        const Electron &e = electrons[k];
        const bool finite = std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.vx) && std::isfinite(e.vy);
        if (!finite || e.x < 0.0 || e.x > simulation.width() || e.y < 0.0 || e.y > simulation.height())
            return int(k);
    }
    return -1;
}

// Index of the first electron inside a centre at the current time, -1 if there is none. Every
// disc lies inside its own cell, so only the centre of the electron's cell can hold it.
int firstElectronInACentre(const Simulation &simulation)
{
    const SimulationParams &params = simulation.params();
    const std::vector<Electron> &electrons = simulation.electrons();
    for (size_t k = 0; k < electrons.size(); ++k) {
        const Electron &e = electrons[k];
        const int column = std::min(int(e.x / params.ionDistance), params.ionColumns - 1);
        const int row = std::min(int(e.y / params.ionDistance), params.ionRows - 1);
        const Ion &ion = simulation.ions()[size_t(column + row * params.ionColumns)];
        const double r = simulation.radiusAt(ion, simulation.time());
        if ((e.x - ion.x) * (e.x - ion.x) + (e.y - ion.y) * (e.y - ion.y) < r * r)
            return int(k);
    }
    return -1;
}

QString describe(const char *what, int step, const Simulation &simulation, int electron)
{
    return QStringLiteral("%1 after step %2, electron %3: %4")
        .arg(QLatin1String(what))
        .arg(step)
        .arg(electron)
        .arg(QString::fromLatin1(fullPrecision(simulation.electrons()[size_t(electron)])));
}

} // namespace

// Long runs of the whole model: what the physics keeps, and that no electron gets lost.
class TestSimulationPhysics : public QObject
{
    Q_OBJECT

private slots:
    void fixedDiscsKeepEverySpeed_data();
    void fixedDiscsKeepEverySpeed();
    void noElectronEndsATickInACentreOrOutside_data();
    void noElectronEndsATickInACentreOrOutside();
    void longRunKeepsEveryElectronInsideAndFinite_data();
    void longRunKeepsEveryElectronInsideAndFinite();
};

// Fast electrons cross the gap between two discs within one tick and meet several events in it.
void TestSimulationPhysics::fixedDiscsKeepEverySpeed_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("speed");
    QTest::newRow("12x10, start-up speed") << 12 << 10 << 100.0;
    QTest::newRow("12x10, fast") << 12 << 10 << 1000.0;
    QTest::newRow("6x5, fast") << 6 << 5 << 1000.0;
}

void TestSimulationPhysics::fixedDiscsKeepEverySpeed()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(double, speed);
    SimulationParams params = pageParams(columns, rows, 34.5, 1000);
    params.ionAmplitude = 0.0;
    params.electronSpeed = speed;
    Simulation simulation(params, nullptr);
    for (int k = 0; k < 1200; ++k)
        simulation.advance(Tick);
    for (const Electron &e : simulation.electrons())
        QVERIFY2(qAbs(speedOf(e) - speed) <= 1e-11 * speed, fullPrecision(e));
}

// The smallest spacing, where a gap between discs is 4.5 wide at the largest radius: within
// the first units of time electrons that a reflection at a wall sends into the disc beside it,
// and fast ones that cross a gap in one tick.
void TestSimulationPhysics::noElectronEndsATickInACentreOrOutside_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("speed");
    QTest::addColumn<int>("steps");
    QTest::newRow("12x10") << 12 << 10 << 100.0 << 600;
    QTest::newRow("6x5") << 6 << 5 << 100.0 << 600;
    QTest::newRow("12x10, fast") << 12 << 10 << 600.0 << 120;
    QTest::newRow("6x5, fast") << 6 << 5 << 600.0 << 120;
}

void TestSimulationPhysics::noElectronEndsATickInACentreOrOutside()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(double, speed);
    QFETCH(int, steps);
    SimulationParams params = pageParams(columns, rows, 34.5, 3000);
    params.electronSpeed = speed;
    Simulation simulation(params, nullptr);
    for (int step = 0; step < steps; ++step) {
        simulation.advance(Tick);
        const int stray = firstStrayElectron(simulation);
        if (stray >= 0)
            QFAIL(qPrintable(describe("outside", step, simulation, stray)));
        const int covered = firstElectronInACentre(simulation);
        if (covered >= 0)
            QFAIL(qPrintable(describe("in a centre", step, simulation, covered)));
    }
}

// The page's largest settings; the count of ticks is the same in every build, the sanitizer
// build included.
void TestSimulationPhysics::longRunKeepsEveryElectronInsideAndFinite_data()
{
    QTest::addColumn<double>("ionDistance");
    QTest::newRow("spacing 34.5") << 34.5;
    QTest::newRow("spacing 94.5") << 94.5;
}

void TestSimulationPhysics::longRunKeepsEveryElectronInsideAndFinite()
{
    QFETCH(double, ionDistance);
    Simulation simulation(pageParams(24, 20, ionDistance, 10000), nullptr);
    for (int step = 0; step < 240; ++step) {
        simulation.advance(Tick);
        const int stray = firstStrayElectron(simulation);
        if (stray >= 0)
            QFAIL(qPrintable(describe("outside", step, simulation, stray)));
    }
}

QTEST_GUILESS_MAIN(TestSimulationPhysics)
#include "tst_simulation_physics.moc"
