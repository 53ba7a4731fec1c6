/*
 * Checks the sampled speed figures from three sides: their values against a direct computation
 * over the electrons, their text form against a read-back, and their storage against the rows put
 * in. Qt Test calls each _data method first and then runs the test of the same name once for each
 * row, which QFETCH reads by column name. Real runs and random bit patterns both feed the storage
 * test. Where a result must be exact, the comparison is on bits, because QCOMPARE allows doubles a
 * small relative difference.
 */
#include <QtTest>

#include <QLocale>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

#include "SampleHistory.h"
#include "ModelFixtures.h"
#include "SampleCsv.h"
#include "Simulation.h"
#include "SpeedSample.h"

namespace {

}

// QFETCH carries these types in a QVariant, which needs the declaration. The macro must stand at
// global scope, so it sits between the two unnamed namespaces.
Q_DECLARE_METATYPE(SimulationParams)
Q_DECLARE_METATYPE(QVector<SampleRow>)

namespace {

// Unlike ==, this tells 0.0 from -0.0 and finds a NaN equal to itself when the bits agree.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The raw bytes stand for the whole row, so NaN fields compare too. This holds only while
// SampleRow has no padding, whose bytes would be compared as well.
QByteArray bitsOf(const SampleRow &row)
{
    return QByteArray(reinterpret_cast<const char *>(&row), sizeof row);
}

// Copying the bytes avoids the aliasing rules that a pointer cast would break. Any pattern is
// accepted, NaNs and subnormals included.
double fromBits(quint64 bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Samples of a real run, sampled as the page samples it.
QVector<SampleRow> rowsOfARun(const SimulationParams &params, int samples)
{
    Simulation simulation(params, nullptr);
    QVector<SampleRow> rows;
    // Stands for the time of the last sample before there is one.
    double last = -2.0;
    while (rows.size() < samples) {
        simulation.advance(Tick);
        // The count of samples ends the loop, not the count of ticks, as many ticks pass between
        // two samples.
        if (SpeedSample::isDue(simulation.time(), last, 1.0, Simulation::Tick)) {
            rows.append(SpeedSample::of(simulation).row());
            last = simulation.time();
        }
    }
    return rows;
}

// Every bit pattern in every field: no sample predicts the next.
QVector<SampleRow> randomRows(int count)
{
    // The fixed seed gives the same rows in every run, so a failure can be repeated.
    QRandomGenerator random(13);
    QVector<SampleRow> rows;
    // Braced initialisers are evaluated from left to right, so the order in which the fields draw
    // from the generator is fixed too.
    for (int i = 0; i < count; ++i)
        rows.append(SampleRow{fromBits(random.generate64()), fromBits(random.generate64()),
                              fromBits(random.generate64()), fromBits(random.generate64()),
                              fromBits(random.generate64()), random.generate64(), random.generate64()});
    return rows;
}

}

class TestSpeedSample : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sampleOfTheModel_data();
    void sampleOfTheModel();
    void binOfAValue_data();
    void binOfAValue();
    void numbersReadBackExactly_data();
    void numbersReadBackExactly();
    void historyKeepsEverySampleExactly_data();
    void historyKeepsEverySampleExactly();
};

// A Russian reader's locale must not turn the decimal point into a comma.
void TestSpeedSample::initTestCase()
{
    // Qt Test calls initTestCase once before the other tests, so all of them run under this
    // locale.
    QLocale::setDefault(QLocale(QLocale::Russian));
}

// A unit of model time is 60 ticks, so 300 ticks make 5 units and 1200 make 20.
void TestSpeedSample::sampleOfTheModel_data()
{
    QTest::addColumn<SimulationParams>("params");
    QTest::addColumn<int>("ticks");

    // With lowest equal to highest, only the margin of 1 on either side gives the bins a width,
    // here 2.
    QTest::newRow("fresh set-up, all speeds equal") << pageParams(12, 10, 64.5, 1000) << 0;
    QTest::newRow("start-up record after 5 units") << pageParams(12, 10, 64.5, 1000) << 300;
    QTest::newRow("one electron after 3 units") << pageParams(6, 5, 94.5, 1) << 180;
    QTest::newRow("24x20 at 34.5 after 20 units") << pageParams(24, 20, 34.5, 3000) << 1200;
}

// The sample against the speeds computed directly, each counted into its bin in turn.
void TestSpeedSample::sampleOfTheModel()
{
    QFETCH(SimulationParams, params);
    QFETCH(int, ticks);

    Simulation simulation(params, nullptr);
    for (int tick = 0; tick < ticks; ++tick)
        simulation.advance(Tick);
    const SpeedSample sample = SpeedSample::of(simulation);
    const SampleRow &row = sample.row();

    std::vector<double> speeds;
    double squares = 0.0;
    for (const Electron &e : simulation.electrons()) {
        speeds.push_back(speedOf(e));
        squares += e.vx * e.vx + e.vy * e.vy;
    }
    const double n = double(speeds.size());
    QCOMPARE(row.time, simulation.time());
    // Bit equality needs the sample to add the speeds in the electrons' order, since rounding
    // depends on the order of the additions.
    QVERIFY(sameBits(row.mean, std::accumulate(speeds.begin(), speeds.end(), 0.0) / n));
    QVERIFY(sameBits(row.lowest, *std::min_element(speeds.begin(), speeds.end())));
    QVERIFY(sameBits(row.highest, *std::max_element(speeds.begin(), speeds.end())));
    // The squares come from the velocity components. Squaring the rounded speeds instead could
    // change the last bits.
    QVERIFY(sameBits(row.rms, std::sqrt(squares / n)));
    QCOMPARE(row.centreCollisions, simulation.centreCollisions());
    QCOMPARE(row.wallReflections, simulation.wallReflections());
    // Keeps the two comparisons above from passing merely as 0 == 0 once the model has moved.
    if (ticks > 0)
        QVERIFY(row.centreCollisions + row.wallReflections > 0);

    QCOMPARE(sample.binsLower(), row.lowest - 1.0);
    QCOMPARE(sample.binsUpper(), row.highest + 1.0);
    SpeedSample::Counts counts{};
    // binOf takes the width, not the upper bound. A result of -1 would become a huge index here,
    // but the margins keep finite speeds inside the range.
    for (double speed : speeds)
        ++counts[size_t(SpeedSample::binOf(speed, sample.binsLower(), sample.binsUpper() - sample.binsLower()))];
    QCOMPARE(sample.counts(), counts);
}

// The bins are numbered 0 to 29, and a value's bin is (value - lower) * 30 / (upper - lower), cut
// to a whole number and held to 29 at the top.
void TestSpeedSample::binOfAValue_data()
{
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("bin");  // -1: counted nowhere

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("lower edge") << 0.0 << 100.0 << 0.0 << 0;
    QTest::newRow("just below upper") << 0.0 << 100.0 << std::nextafter(100.0, 0.0) << 29;
    // (v - lower) * 30 / (upper - lower) rounds up to exactly 30 here.
    QTest::newRow("rounded onto the top edge") << 0.3 << 1.0 << std::nextafter(1.0, 0.0) << 29;
    // 7 * 30 / 30 is 7: a value on an inner edge belongs to the bin that starts there.
    QTest::newRow("inner bin edge") << 0.0 << 30.0 << 7.0 << 7;
    // (100 - 99) * 30 / 2 is 15, the bin just above the middle.
    QTest::newRow("centre of v - 1 .. v + 1") << 99.0 << 101.0 << 100.0 << 15;
    // The highest of speeds so large that highest + 1 is highest itself.
    QTest::newRow("on upper, which rounding swallowed") << 1e17 - 16.0 << 1e17 << 1e17 << 29;
    // -0.5 * 30 / 100 is -0.15, which a plain conversion to int would cut to bin 0, so the lower
    // bound needs a test of its own.
    QTest::newRow("below lower") << 0.0 << 100.0 << -0.5 << -1;
    QTest::newRow("NaN") << 0.0 << 100.0 << std::nan("") << -1;
    // Here the width is infinity minus infinity, a NaN, and no bin can be computed from it.
    QTest::newRow("overflowed speeds") << inf << inf << inf << -1;
}

void TestSpeedSample::binOfAValue()
{
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(double, value);
    QFETCH(int, bin);
    QCOMPARE(SpeedSample::binOf(value, lower, upper - lower), bin);
}

// The expected texts show up to 17 significant digits, enough to restore any double, while whole
// numbers stay short.
void TestSpeedSample::numbersReadBackExactly_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");  // empty: only the read-back is checked

    QTest::newRow("a third") << 1.0 / 3.0 << QByteArray("0.33333333333333331");
    QTest::newRow("a tick") << Tick << QByteArray("0.016666666666666666");
    QTest::newRow("whole") << 100.0 << QByteArray("100");
    QTest::newRow("large") << 123456789.0123456789 << QByteArray();
    QTest::newRow("small") << 1.0e-300 << QByteArray();
    QTest::newRow("subnormal") << 4.9406564584124654e-324 << QByteArray();
    QTest::newRow("largest") << 1.7976931348623157e308 << QByteArray();
    QTest::newRow("60 ticks") << 60 * Tick << QByteArray();
}

// Every number of a line reads back to the same double, whatever the locale.
void TestSpeedSample::numbersReadBackExactly()
{
    QFETCH(double, value);
    QFETCH(QByteArray, text);

    // The derived fields widen the cases: three times the largest double overflows to infinity,
    // and a seventh of the smallest subnormal rounds to 0. The negated value adds the sign.
    const SampleRow row{value, -value, value / 7.0, value * 3.0, std::sqrt(value), 12345678901234ULL, 7};
    const QByteArray line = SampleCsv::sampleLine(row);
    QVERIFY(line.endsWith('\n'));
    // A decimal comma would split one number into two fields, which the count against the header's
    // columns reveals.
    const QList<QByteArray> fields = line.trimmed().split(',');
    QCOMPARE(fields.size(), SampleCsv::samplesHeader().count(',') + 1);
    const double values[] = {row.time, row.mean, row.lowest, row.highest, row.rms};
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        QVERIFY(sameBits(fields[i].toDouble(&ok), values[i]));
        QVERIFY(ok);
    }
    // This counter needs more than 32 bits, and its text must hold all digits without an exponent.
    QCOMPARE(fields[5], QByteArray("12345678901234"));
    QCOMPARE(fields[6], QByteArray("7"));
    if (!text.isEmpty())
        QCOMPARE(fields[0], text);
}

void TestSpeedSample::historyKeepsEverySampleExactly_data()
{
    QTest::addColumn<QVector<SampleRow>>("rows");

    QTest::newRow("a run at the start-up record") << rowsOfARun(pageParams(12, 10, 64.5, 1000), 200);
    QTest::newRow("a run at 34.5") << rowsOfARun(pageParams(6, 5, 34.5, 300), 300);
    const double infinity = std::numeric_limits<double>::infinity();
    // Covers both zeros, both infinities, a NaN, the smallest and largest doubles, a row repeated
    // unchanged, and counters that fall or jump to the largest 64-bit value. Storage that relies
    // on neighbouring rows being alike or counters growing must still keep these.
    QTest::newRow("values of every kind") << QVector<SampleRow>{
        {0.0, -0.0, 4.9406564584124654e-324, 1.7976931348623157e308, std::nan(""), 0, 0},
        {infinity, -infinity, 0.0, 0.0, 0.0, ~0ULL, 1},
        {1.0, 1.0, 1.0, 1.0, 1.0, 5, 0},
        {1.0, 1.0, 1.0, 1.0, 1.0, 5, 0},
        {-1.0e-300, 2.0, 3.0, 4.0, 5.0, 3, ~0ULL}};
    QTest::newRow("random bits over many chunks") << randomRows(20000);
}

// The history gives back every sample appended, bit for bit, in order, also after a clear.
void TestSpeedSample::historyKeepsEverySampleExactly()
{
    QFETCH(QVector<SampleRow>, rows);

    SampleHistory history;
    // If clear left this row or any state derived from it behind, the size or the first rows read
    // back would differ.
    history.append(SampleRow{7.0, 7.0, 7.0, 7.0, 7.0, 7, 7});
    history.clear();
    QVERIFY(history.isEmpty());
    for (const SampleRow &row : rows)
        history.append(row);

    QCOMPARE(history.size(), size_t(rows.size()));
    QVector<SampleRow> read;
    history.forEach([&read](const SampleRow &row) { read.append(row); });
    QCOMPARE(read.size(), rows.size());
    // Comparing bytes is what lets rows with NaN match and catches a lost sign of zero.
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(bitsOf(read[i]), bitsOf(rows[i]));
}

QTEST_GUILESS_MAIN(TestSpeedSample)
#include "tst_speedsample.moc"
