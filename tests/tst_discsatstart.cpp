/*
 * Checks DiscsAtStart::cover, which tells whether a point lies in a disc as it stands at time 0.
 * One test uses hand-placed points around fixed discs, the other compares random points with a
 * plain loop over all centres. Both build the centres with gridOf and hand the same params and
 * ions to the class under test.
 */
#include <QtTest>

#include <cfloat>
#include <cmath>
#include <random>

#include "DiscsAtStart.h"
#include "ModelFixtures.h"
#include "Pi.h"
#include "SineCosine.h"

Q_DECLARE_METATYPE(SimulationParams)

namespace {

// Centres laid out as the set-up does, phases spread over a full turn.
std::vector<Ion> gridOf(const SimulationParams &params)
{
    std::vector<Ion> ions;
    const int count = params.ionColumns * params.ionRows;
    for (int i = 0; i < params.ionRows; ++i) {
        for (int j = 0; j < params.ionColumns; ++j) {
            const int k = j + i * params.ionColumns;
            // Stepping the phase by 7 places sets neighbours apart: of 30 centres, k = 1 gets 7/30
            // of a turn and k = 5 gets 35 % 30 = 5, so 5/30. With 28 centres, a multiple of 7,
            // only the four quarter turns occur.
            ions.push_back(Ion{(j + 0.5) * params.ionDistance, (i + 0.5) * params.ionDistance,
                               2.0 * Pi * double((7 * k) % count) / double(count)});
        }
    }
    return ions;
}

// Every centre tested, as written down for the set-up.
bool coveredByAnyDisc(const SimulationParams &params, const std::vector<Ion> &ions, double x, double y)
{
    for (const Ion &ion : ions) {
        const double dx = x - ion.x;
        const double dy = y - ion.y;
        const double r0 = params.ionRadius + params.ionAmplitude * sine(ion.phase);
        // Squares are compared, so no root is taken. At radius 10 the epsilon is lost in rounding,
        // 100 + DBL_EPSILON being 100 again; it can only matter for radii of about 2 and less.
        if (r0 * r0 + DBL_EPSILON >= dx * dx + dy * dy)
            return true;
    }
    return false;
}

} // namespace

class TestDiscsAtStart : public QObject
{
    Q_OBJECT

private slots:
    void boundaryOfADisc_data();
    void boundaryOfADisc();
    void agreesWithTestingEveryCentre_data();
    void agreesWithTestingEveryCentre();
};

// Fixed discs of radius 10 in cells of 50: the circle itself counts as covered.
void TestDiscsAtStart::boundaryOfADisc_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("covered");
    QTest::newRow("centre") << 75.0 << 25.0 << true;
    QTest::newRow("on the circle") << 85.0 << 25.0 << true;
    // The next double above 85 gives a dx just over 10, whose square exceeds 100.
    QTest::newRow("just outside the circle") << std::nextafter(85.0, 100.0) << 25.0 << false;
    QTest::newRow("on the circle below") << 75.0 << 15.0 << true;
    QTest::newRow("between two discs") << 50.0 << 25.0 << false;
    QTest::newRow("box corner") << 0.0 << 0.0 << false;
    QTest::newRow("far corner") << 100.0 << 100.0 << false;
}

void TestDiscsAtStart::boundaryOfADisc()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, covered);
    // Cells of 50 in a 2 x 2 grid put the centres at 25 and 75 on either axis; with amplitude 0
    // the radius stays 10.
    const SimulationParams params{50.0, 2, 2, 10.0, 0.0, 3.0, 0, 100.0, 0};
    std::vector<Ion> ions = gridOf(params);
    for (Ion &ion : ions)
        ion.phase = 0.0;
    const DiscsAtStart discs(params, ions);
    QCOMPARE(discs.cover(x, y), covered);
}

void TestDiscsAtStart::agreesWithTestingEveryCentre_data()
{
    QTest::addColumn<SimulationParams>("params");
    QTest::newRow("page grid 24x20") << pageParams(24, 20, 34.5, 0);
    QTest::newRow("page grid 6x5") << pageParams(6, 5, 94.5, 0);
    // Half a cell is 10 while the radii run from 10 to 22, so a point may be covered by a
    // neighbour's disc and not by that of its own cell.
    QTest::newRow("discs beyond their cells") << SimulationParams{20.0, 7, 4, 16.0, 6.0, 3.0, 1, 100.0, 0};
    QTest::newRow("one centre") << SimulationParams{40.0, 1, 1, 12.0, 5.0, 3.0, 1, 100.0, 0};
}

void TestDiscsAtStart::agreesWithTestingEveryCentre()
{
    QFETCH(SimulationParams, params);
    const std::vector<Ion> ions = gridOf(params);
    const DiscsAtStart discs(params, ions);
    const double width = params.ionColumns * params.ionDistance;
    const double height = params.ionRows * params.ionDistance;
    // The fixed seed draws the same sequence on each run, so a mismatch can be reproduced.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int covered = 0;
    for (int n = 0; n < 20000; ++n) {
        const double x = unit(random) * width;
        const double y = unit(random) * height;
        const bool expected = coveredByAnyDisc(params, ions, x, y);
        QCOMPARE(discs.cover(x, y), expected);
        covered += expected;
    }
    // Both answers have to occur, or a cover that returned a constant could pass.
    QVERIFY(covered > 0 && covered < 20000);
}

QTEST_GUILESS_MAIN(TestDiscsAtStart)
#include "tst_discsatstart.moc"
