/*
 * Checks how many steps TickBudget allows in what is left of a 10 ms share, given the cost
 * recorded before. The order of calls matters: until record() has supplied a cost, and again after
 * forget(), the answer is one step at the tick's start and none later.
 */
#include <QtTest>

#include "TickBudget.h"

class TestTickBudget : public QObject
{
    Q_OBJECT

private slots:
    void stepsThatFit_data();
    void stepsThatFit();
    void forgottenCostMakesOneStep();
};

void TestTickBudget::stepsThatFit_data()
{
    QTest::addColumn<double>("msPerStep");  // the last call's cost, negative for none
    QTest::addColumn<double>("elapsedMs");
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("tickStart");
    QTest::addColumn<int>("expected");

    QTest::newRow("cost unknown, at the start: one to measure") << -1.0 << 0.0 << 20 << true << 1;
    QTest::newRow("cheap: all of them") << 0.1 << 0.0 << 20 << true << 20;
    QTest::newRow("exactly the share") << 0.5 << 0.0 << 20 << true << 20;
    // A zero cost lets all steps through, even with 12 ms gone of a 10 ms share.
    QTest::newRow("costless") << 0.0 << 12.0 << 20 << false << 20;
    QTest::newRow("half of them fit") << 1.0 << 0.0 << 20 << true << 10;
    // (10 - 7.5) / 1.0 = 2.5, and only whole steps count, so 2.
    QTest::newRow("what is left of the share") << 1.0 << 7.5 << 20 << false << 2;
    QTest::newRow("share spent") << 1.0 << 10.0 << 20 << false << 0;
    QTest::newRow("share overrun") << 1.0 << 14.0 << 20 << false << 0;
    QTest::newRow("dearer than the share: one a tick") << 30.0 << 0.0 << 20 << true << 1;
    QTest::newRow("none asked") << 0.1 << 0.0 << 0 << true << 0;
}

// A share of 10 ms, after a call that showed the cost.
void TestTickBudget::stepsThatFit()
{
    QFETCH(double, msPerStep);
    QFETCH(double, elapsedMs);
    QFETCH(int, steps);
    QFETCH(bool, tickStart);
    QFETCH(int, expected);

    TickBudget budget(10.0);
    // record() takes a number of steps and their total time, hence 4 times the cost of one; a
    // negative cost leaves the budget unmeasured.
    if (msPerStep >= 0.0)
        budget.record(4, 4 * msPerStep);
    QCOMPARE(budget.stepsThatFit(elapsedMs, steps, tickStart), expected);
}

void TestTickBudget::forgottenCostMakesOneStep()
{
    TickBudget budget(10.0);
    budget.record(20, 2.0);
    QCOMPARE(budget.stepsThatFit(0.0, 20, true), 20);
    budget.forget();
    QCOMPARE(budget.stepsThatFit(0.0, 20, true), 1);
    QCOMPARE(budget.stepsThatFit(0.0, 20, false), 0);
}

QTEST_APPLESS_MAIN(TestTickBudget)
#include "tst_tickbudget.moc"
