#include <QtTest>

#include "Simulation.h"

class TestSimulation : public QObject
{
    Q_OBJECT

private slots:
    void startUpBox();
};

void TestSimulation::startUpBox()
{
    const SimulationParams params{64.5, 12, 10, 10.0, 5.0, 3.0, 1, 100.0, 1000};
    Simulation simulation(params, nullptr);
    QCOMPARE(simulation.width(), 774.0);
    QCOMPARE(simulation.height(), 645.0);
    QCOMPARE(simulation.ions().size(), size_t(120));
    QCOMPARE(simulation.electrons().size(), size_t(1000));
}

QTEST_GUILESS_MAIN(TestSimulation)
#include "tst_simulation.moc"
