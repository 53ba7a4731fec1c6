#include <QtTest>

#include "ModelFixtures.h"
#include "Simulation.h"

namespace {

constexpr int TicksPerHour = 60 * 60 * 60;

// Whether the electron lies inside the box and outside the disc of its cell, the only disc
// that can hold it, at the model's time.
bool placedWell(const Simulation &simulation, const Electron &e)
{
    const SimulationParams &p = simulation.params();
    if (!(e.x >= 0.0 && e.x <= simulation.width() && e.y >= 0.0 && e.y <= simulation.height()))
        return false;
    const int column = std::min(int(e.x / p.ionDistance), p.ionColumns - 1);
    const int row = std::min(int(e.y / p.ionDistance), p.ionRows - 1);
    const Ion &ion = simulation.ions()[size_t(column + row * p.ionColumns)];
    const double radius = simulation.radiusAt(ion, simulation.time());
    const double dx = e.x - ion.x;
    const double dy = e.y - ion.y;
    return dx * dx + dy * dy > radius * radius;
}

} // namespace

// An hour of model time at the page's smallest spacing, where the gas heats without limit:
// mean speeds of some ten thousand by the end, and fast electrons that meet dozens of events
// in one tick. At every tick every electron is inside the box and outside every centre.
class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void anHourAtTheSmallestSpacing_data();
    void anHourAtTheSmallestSpacing();
};

void TestSoak::anHourAtTheSmallestSpacing_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("6 x 5") << 6 << 5;
    QTest::newRow("24 x 20") << 24 << 20;
}

void TestSoak::anHourAtTheSmallestSpacing()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    Simulation simulation(pageParams(columns, rows, 34.5, SOAK_ELECTRONS), nullptr);
    int badTicks = 0;
    for (int tick = 1; tick <= TicksPerHour; ++tick) {
        simulation.advance(Tick);
        for (const Electron &e : simulation.electrons()) {
            if (!placedWell(simulation, e)) {
                ++badTicks;
                break;
            }
        }
    }
    double speedSum = 0.0;
    for (const Electron &e : simulation.electrons())
        speedSum += speedOf(e);
    qInfo("%d ticks with an electron misplaced; longest chain %llu events; %llu cut; mean speed %.0f", badTicks,
          simulation.longestChain(), simulation.cutChains(), speedSum / simulation.electrons().size());
    QCOMPARE(badTicks, 0);
    QCOMPARE(simulation.cutChains(), quint64(0));
}

QTEST_GUILESS_MAIN(TestSoak)
#include "tst_soak.moc"
