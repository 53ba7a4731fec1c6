/*
 * Checks the small geometric functions behind a model step, each against values worked out by
 * hand: finding the cell of a coordinate, the cells a flight may touch, the walls ahead, the
 * folding back into the box, and the times of contact with a growing circle. Each test is a pair
 * of methods, the _data one filling a table and the other running once for each row. Many rows sit
 * on an edge, beyond the box or on NaN, where rounding or a comparison decides the result.
 */
#include <QtTest>

#include <cfloat>
#include <cmath>

#include "StepGeometry.h"

// Lets a test table hold an Electron, which QFETCH reads back from a QVariant.
Q_DECLARE_METATYPE(Electron)

class TestStepGeometry : public QObject
{
    Q_OBJECT

private slots:
    void cellOfLimitsTheQuotient_data();
    void cellOfLimitsTheQuotient();
    void cellBoundsAreExact_data();
    void cellBoundsAreExact();
    void cellSpanCoversBothEnds_data();
    void cellSpanCoversBothEnds();
    void sideAheadOnly_data();
    void sideAheadOnly();
    void foldIntoRange_data();
    void foldIntoRange();
    void contactRootsOfTheGrowingCircle_data();
    void contactRootsOfTheGrowingCircle();
    void intervalReachesWallsOnlyWhenSafe_data();
    void intervalReachesWallsOnlyWhenSafe();
};

// The test uses six cells of 34.5, numbered 0 to 5. On a bound, 69 / 34.5 is 2, so the bound
// belongs to the upper cell.
void TestStepGeometry::cellOfLimitsTheQuotient_data()
{
    QTest::addColumn<double>("coordinate");
    QTest::addColumn<int>("cell");
    QTest::newRow("first cell") << 10.0 << 0;
    QTest::newRow("on a bound") << 69.0 << 2;
    QTest::newRow("just below a bound") << std::nextafter(69.0, 0.0) << 1;
    QTest::newRow("below the box, truncated towards 0") << -0.5 << 0;
    QTest::newRow("far below the box") << -1e9 << 0;
    // 207 / 34.5 is 6, one past the last cell, so the far side is limited to cell 5.
    QTest::newRow("on the far side") << 6 * 34.5 << 5;
    QTest::newRow("beyond the last cell") << 1e9 << 5;
    // Converting NaN to int is undefined in C++, so the limiting must turn it into a valid number
    // first.
    QTest::newRow("not a number") << double(NAN) << 0;
}

void TestStepGeometry::cellOfLimitsTheQuotient()
{
    QFETCH(double, coordinate);
    QFETCH(int, cell);
    QCOMPARE(cellOf(coordinate, 34.5, 5.0), cell);
}

void TestStepGeometry::cellBoundsAreExact_data()
{
    QTest::addColumn<double>("cellSize");
    QTest::addColumn<int>("count");
    QTest::newRow("page, smallest spacing") << 34.5 << 24;
    QTest::newRow("page, largest spacing") << 94.5 << 24;
    QTest::newRow("side a hair short of the width") << 38.399999999999991 << 6;
    // Neither 0.1 nor most of its multiples have an exact double, so a plain product k * 0.1 need
    // not be the least coordinate whose quotient reaches k.
    QTest::newRow("tenths, never exact") << 0.1 << 1000;
    // With one cell there is no inner bound, and only the two infinite ends are checked.
    QTest::newRow("one cell") << 50.0 << 1;
}

// Bound k is the least coordinate in cell k: the coordinate one unit in the last place below
// it lies in cell k - 1.
void TestStepGeometry::cellBoundsAreExact()
{
    QFETCH(double, cellSize);
    QFETCH(int, count);
    const std::vector<double> bounds = cellBounds(cellSize, count);
    QCOMPARE(bounds.size(), size_t(count) + 1);
    // The infinite ends match the limiting in cellOf: whatever lies outside the box still belongs
    // to the first or last cell.
    QCOMPARE(bounds.front(), -HUGE_VAL);
    QCOMPARE(bounds.back(), HUGE_VAL);
    const double lastCell = double(count - 1);
    for (int k = 1; k < count; ++k) {
        const double bound = bounds[size_t(k)];
        QCOMPARE(cellOf(bound, cellSize, lastCell), k);
        QCOMPARE(cellOf(std::nextafter(bound, -HUGE_VAL), cellSize, lastCell), k - 1);
        // liesInCell gets a pointer to the cell's lower bound within the array, so the upper bound
        // has to follow it directly. The lower bound is part of the cell and the upper one is not.
        QVERIFY(liesInCell(bound, &bounds[size_t(k)]));
        QVERIFY(!liesInCell(bound, &bounds[size_t(k - 1)]));
    }
    // NaN fails the comparisons even against an infinite bound, so it lies in no cell, although
    // cellOf gives it cell 0.
    QVERIFY(!liesInCell(NAN, &bounds[0]));
}

// A cell's index is column + 6 * row: the point (12, 23) is in column 1 of row 2, index 13.
// rowLength is the difference of the columns, one less than the number of cells across.
void TestStepGeometry::cellSpanCoversBothEnds_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("xe");
    QTest::addColumn<double>("ye");
    QTest::addColumn<int>("firstIndex");
    QTest::addColumn<int>("lastIndex");
    QTest::addColumn<int>("rowLength");
    // A grid of 6 x 5 cells of 10 units.
    QTest::newRow("inside one cell") << 12.0 << 23.0 << 15.0 << 27.0 << 13 << 13 << 0;
    QTest::newRow("to the right") << 12.0 << 23.0 << 35.0 << 27.0 << 13 << 15 << 2;
    // The flight goes from column 3, row 2 to column 1, row 0. The span starts at the smaller
    // column and row whichever end has them: index 1 to index 15.
    QTest::newRow("down and to the left") << 35.0 << 27.0 << 12.0 << 3.0 << 1 << 15 << 2;
    // The end (75, 65) would be column 7, row 6. Limited to column 5, row 4, it gives 29, the
    // start's own cell.
    QTest::newRow("out of the box, limited") << 55.0 << 45.0 << 75.0 << 65.0 << 29 << 29 << 0;
}

void TestStepGeometry::cellSpanCoversBothEnds()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, xe);
    QFETCH(double, ye);
    QFETCH(int, firstIndex);
    QFETCH(int, lastIndex);
    QFETCH(int, rowLength);
    // The grid holds the cell size, the last column and last row as doubles for the limiting, and
    // the number of columns.
    const CellSpan span = cellSpan(CellGrid{10.0, 5.0, 4.0, 6}, x, y, xe, ye);
    QCOMPARE(int(span.firstIndex), firstIndex);
    QCOMPARE(int(span.lastIndex), lastIndex);
    QCOMPARE(int(span.rowLength), rowLength);
}

// Only the side the electron moves towards counts. True means that it is at least reach away, so
// at 95 moving up the distance of 5 is less than 20 and gives false.
void TestStepGeometry::sideAheadOnly_data()
{
    QTest::addColumn<double>("coordinate");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<double>("reach");
    QTest::addColumn<bool>("beyond");
    // A box from 0 to 100.
    QTest::newRow("middle, far from both") << 50.0 << 10.0 << 20.0 << true;
    QTest::newRow("near the top, moving up") << 95.0 << 10.0 << 20.0 << false;
    QTest::newRow("near the top, moving down") << 95.0 << -10.0 << 20.0 << true;
    QTest::newRow("near the bottom, moving down") << 5.0 << -10.0 << 20.0 << false;
    QTest::newRow("near the bottom, moving up") << 5.0 << 10.0 << 20.0 << true;
    // 100 - 80 equals the reach, and equality still counts as beyond.
    QTest::newRow("exactly at reach") << 80.0 << 10.0 << 20.0 << true;
    // The distance is -1, less than a reach of 0, so an electron already past the side is not
    // taken for one far from it.
    QTest::newRow("outside the box, moving on out") << 101.0 << 10.0 << 0.0 << false;
    // A NaN gives false, the answer that does not rule the side out.
    QTest::newRow("not a number") << double(NAN) << 10.0 << 0.0 << false;
}

void TestStepGeometry::sideAheadOnly()
{
    QFETCH(double, coordinate);
    QFETCH(double, velocity);
    QFETCH(double, reach);
    QFETCH(bool, beyond);
    QCOMPARE(sideAheadBeyond(coordinate, velocity, -0.0, 100.0, reach), beyond);
}

void TestStepGeometry::foldIntoRange_data()
{
    QTest::addColumn<double>("coordinate");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<double>("folded");
    QTest::addColumn<double>("turned");
    QTest::addColumn<int>("folds");
    QTest::newRow("inside") << 30.0 << -5.0 << 30.0 << -5.0 << 0;
    // A coordinate exactly on the side is inside, so nothing is turned or counted.
    QTest::newRow("on a side") << 100.0 << 5.0 << 100.0 << 5.0 << 0;
    QTest::newRow("below") << -2.0 << -5.0 << 2.0 << 5.0 << 1;
    // The velocity is made to point inwards rather than negated; a negation would send this
    // electron out again.
    QTest::newRow("below, already turned") << -2.0 << 5.0 << 2.0 << 5.0 << 1;
    // The mirror image about the side at 100 is 200 - 103 = 97.
    QTest::newRow("above") << 103.0 << 5.0 << 97.0 << -5.0 << 1;
    // Mirrored once, -250 becomes 250, still outside, and is then limited to 100. The whole move
    // counts as one fold.
    QTest::newRow("farther below than the box is long") << -250.0 << -5.0 << 100.0 << 5.0 << 1;
    QTest::newRow("farther above than the box is long") << 250.0 << 5.0 << 0.0 << -5.0 << 1;
}

void TestStepGeometry::foldIntoRange()
{
    QFETCH(double, coordinate);
    QFETCH(double, velocity);
    QFETCH(double, folded);
    QFETCH(double, turned);
    QFETCH(int, folds);
    // The leading :: in the call below is needed because the test method of the same name hides
    // the free function. The call changes coordinate and velocity in place and adds to count.
    std::uint64_t count = 0;
    ::foldIntoRange(coordinate, velocity, 100.0, count);
    QCOMPARE(coordinate, folded);
    QCOMPARE(velocity, turned);
    QCOMPARE(int(count), folds);
}

void TestStepGeometry::contactRootsOfTheGrowingCircle_data()
{
    QTest::addColumn<Electron>("electron");
    QTest::addColumn<double>("r1");
    QTest::addColumn<double>("r2");
    QTest::addColumn<double>("s0");
    QTest::addColumn<double>("s1");
    // A circle at the origin over an interval of 1; the electron flies along x.
    QTest::newRow("fixed circle, head on") << Electron{-50.0, 0.0, 100.0, 0.0} << 10.0 << 10.0 << 0.4 << 0.6;
    // The distance 50 - 100 s meets the radius 10 + 20 s at s = 1/3, and on the far side 100 s -
    // 50 meets it at s = 0.75.
    QTest::newRow("growing circle meets it earlier") << Electron{-50.0, 0.0, 100.0, 0.0} << 10.0 << 30.0
                                                      << 1.0 / 3.0 << 0.75;
    // The distance is 100 |s|, equal to 10 at s = -0.1 and 0.1, so the entry lies before the
    // interval's start.
    QTest::newRow("inside: the exit root only ahead") << Electron{0.0, 0.0, 100.0, 0.0} << 10.0 << 10.0 << -0.1
                                                       << 0.1;
    // The path passes the centre at a distance of 20, outside the radius of 10, so no real root
    // exists and both come out as NaN.
    QTest::newRow("missed") << Electron{-50.0, 20.0, 100.0, 0.0} << 10.0 << 10.0 << double(NAN) << double(NAN);
}

// |p + v s| = r1 + (r2 - r1) s.
void TestStepGeometry::contactRootsOfTheGrowingCircle()
{
    QFETCH(Electron, electron);
    QFETCH(double, r1);
    QFETCH(double, r2);
    QFETCH(double, s0);
    QFETCH(double, s1);
    const CircleTerms circle = circleTerms(0.0, 0.0, 0.0, r1, r2, 1.0);
    const ContactRoots roots = contactRoots(electron, electron.vx * electron.vx + electron.vy * electron.vy, circle);
    // NaN equals nothing, itself included, so a miss needs isnan and must return before the
    // differences below, which it would fail.
    if (std::isnan(s0)) {
        QVERIFY(std::isnan(roots.s0) && std::isnan(roots.s1));
        QVERIFY(!rootInInterval(roots, intervalFrom(0.0, 1.0)));
        return;
    }
    QVERIFY(std::fabs(roots.s0 - s0) < 1e-12);
    QVERIFY(std::fabs(roots.s1 - s1) < 1e-12);
    // One root inside is enough: in the row that starts within the circle only 0.1 lies in the
    // interval.
    QVERIFY(rootInInterval(roots, intervalFrom(0.0, 1.0)));
}

void TestStepGeometry::intervalReachesWallsOnlyWhenSafe_data()
{
    QTest::addColumn<double>("dt");
    QTest::addColumn<double>("wallReach");
    QTest::newRow("a tick") << 1.0 / 60.0 << 2.0 * (1.0 / 60.0 + DBL_EPSILON);
    // The latest event time is half of DBL_EPSILON, still above 0 although dt is negative, so an
    // infinite reach keeps every wall under test.
    QTest::newRow("almost -DBL_EPSILON: every wall within reach") << -0.5 * DBL_EPSILON << double(HUGE_VAL);
    QTest::newRow("below -DBL_EPSILON: no event can count") << -1.0 << 2.0 * (-1.0 + DBL_EPSILON);
}

void TestStepGeometry::intervalReachesWallsOnlyWhenSafe()
{
    QFETCH(double, dt);
    QFETCH(double, wallReach);
    // The start of 0.5 does not enter the expected values: event times are counted from the
    // interval's start.
    const Interval interval = intervalFrom(0.5, dt);
    QCOMPARE(interval.latestEventTime, dt + DBL_EPSILON);
    QCOMPARE(interval.wallReach, wallReach);
    // The start itself is excluded, while the end at dt is included whenever dt is positive.
    QVERIFY(!liesIn(interval, 0.0));
    QCOMPARE(liesIn(interval, dt), dt > 0.0);
}

QTEST_GUILESS_MAIN(TestStepGeometry)
#include "tst_stepgeometry.moc"
