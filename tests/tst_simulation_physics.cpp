#include <QtTest>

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

} // namespace

// Long runs of the whole model: what the physics keeps, and that no electron gets lost.
class TestSimulationPhysics : public QObject
{
    Q_OBJECT

private slots:
    void fixedDiscsKeepEverySpeed();
    void longRunKeepsEveryElectronInsideAndFinite_data();
    void longRunKeepsEveryElectronInsideAndFinite();
};

void TestSimulationPhysics::fixedDiscsKeepEverySpeed()
{
    SimulationParams params = pageParams(12, 10, 34.5, 1000);
    params.ionAmplitude = 0.0;
    Simulation simulation(params, nullptr);
    for (int k = 0; k < 1200; ++k)
        simulation.advance(Tick);
    for (const Electron &e : simulation.electrons())
        QVERIFY2(qAbs(speedOf(e) - 100.0) <= 1e-9, fullPrecision(e));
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
            QFAIL(qPrintable(QStringLiteral("step %1, electron %2: %3")
                                 .arg(step)
                                 .arg(stray)
                                 .arg(QString::fromLatin1(fullPrecision(simulation.electrons()[size_t(stray)])))));
    }
}

QTEST_GUILESS_MAIN(TestSimulationPhysics)
#include "tst_simulation_physics.moc"
