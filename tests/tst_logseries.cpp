/*
 * Compares the point log, the interval log and the histogram data set with values worked out by
 * hand, or with a plain loop over the samples. The logs are filled with append and then read back
 * through size, sample, boundingRect, span and extremes. The histogram gets a range first and
 * counts afterwards. Each test builds its own objects and shares no state with the others. The
 * tests of long logs take their data from longLog or from a simple ramp, large enough to bring the
 * packed storage into play beside the newest samples.
 */
#include <QtTest>
#include <cmath>
#include <limits>
#include <random>

#include "HistogramDataSet.h"
#include "IntervalLogSeries.h"
#include "PointLogSeries.h"

// QVector<QwtIntervalSample> is used as a test column, and QVariant can carry it only when the
// element type is declared. The macro must stand at global scope and before the first addColumn
// that uses the type.
Q_DECLARE_METATYPE(QwtIntervalSample)

namespace {

// Adds up the bin values, so a count that landed in a wrong or additional bin shows in the sum.
double histogramTotal(const HistogramDataSet &histogram)
{
    double total = 0.0;
    for (size_t i = 0; i < histogram.size(); ++i)
        total += histogram.sample(i).value;
    return total;
}

}

// QtTest finds the tests through the meta-object, so a new test must be declared under private
// slots. A slot ending in _data is not run as a test; it fills the table for its namesake, which
// then runs once per row.
class TestLogSeries : public QObject
{
    Q_OBJECT

private slots:
    void pointLogExtent_data();
    void pointLogExtent();
    void intervalLogExtent_data();
    void intervalLogExtent();
    void clearKeepsExtentUntilNextAppend();
    void longLogKeepsEverySample_data();
    void longLogKeepsEverySample();
    void spanCoversTheView_data();
    void spanCoversTheView();
    void extremesOfARange();

    void rangeLaysOutBinsAndZeroesCounts();
    void heightIsHighestCount();
};

void TestLogSeries::pointLogExtent_data()
{
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<QRectF>("extent");

    // Without samples the extent is a rectangle of zero size at the origin, not one with negative
    // width or height.
    QTest::newRow("empty") << QVector<QPointF>() << QRectF(0, 0, 0, 0);
    // The extent must start from the first point: one that started from zero would give (0, 0, 3,
    // 7) here.
    QTest::newRow("one point") << QVector<QPointF>{{3, 7}} << QRectF(3, 7, 0, 0);
    // The lowest y (90) and the highest (140) both lie inside the series, so looking at its ends
    // would miss them. The height is 140 - 90 = 50 and the width 4 - 1 = 3.
    QTest::newRow("falling, then rising")
        << QVector<QPointF>{{1, 100}, {2, 90}, {3, 140}, {4, 120}} << QRectF(1, 90, 3, 50);
    QTest::newRow("negative values")
        << QVector<QPointF>{{-2, -5}, {1, 4}} << QRectF(-2, -5, 3, 9);
}

void TestLogSeries::pointLogExtent()
{
    QFETCH(QVector<QPointF>, points);
    QFETCH(QRectF, extent);

    PointLogSeries log;
    for (const QPointF &point : points)
        log.append(point);

    QCOMPARE(log.size(), size_t(points.size()));
    for (int i = 0; i < points.size(); ++i)
        QCOMPARE(log.sample(size_t(i)), points[i]);
    QCOMPARE(log.boundingRect(), extent);
}

void TestLogSeries::intervalLogExtent_data()
{
    QTest::addColumn<QVector<QwtIntervalSample>>("samples");
    QTest::addColumn<QRectF>("extent");

    QTest::newRow("empty") << QVector<QwtIntervalSample>() << QRectF(0, 0, 0, 0);
    // The sample's value is the x coordinate and its interval the y range, so 80 to 130 gives top
    // 80 and height 50, with no width.
    QTest::newRow("one sample")
        << QVector<QwtIntervalSample>{{5, 80, 130}} << QRectF(5, 80, 0, 50);
    // The lowest minimum and the highest maximum come from different samples.
    QTest::newRow("several samples")
        << QVector<QwtIntervalSample>{{1, 95, 105}, {2, 70, 110}, {3, 90, 160}}
        << QRectF(1, 70, 2, 90);
}

void TestLogSeries::intervalLogExtent()
{
    QFETCH(QVector<QwtIntervalSample>, samples);
    QFETCH(QRectF, extent);

    IntervalLogSeries log;
    for (const QwtIntervalSample &sample : samples)
        log.append(sample);

    QCOMPARE(log.size(), size_t(samples.size()));
    for (int i = 0; i < samples.size(); ++i)
        QVERIFY(log.sample(size_t(i)) == samples[i]);
    QCOMPARE(log.boundingRect(), extent);
}

// Clearing drops the samples at once but leaves the old extent readable until new data arrives.
// For the points that is x 1 to 9 and y 10 to 30, hence (1, 10, 8, 20).
void TestLogSeries::clearKeepsExtentUntilNextAppend()
{
    PointLogSeries points;
    points.append({1, 10});
    points.append({9, 30});
    IntervalLogSeries intervals;
    intervals.append({1, 10, 20});
    intervals.append({9, 5, 40});

    points.clear();
    intervals.clear();
    QCOMPARE(points.size(), size_t(0));
    QCOMPARE(intervals.size(), size_t(0));
    QCOMPARE(points.boundingRect(), QRectF(1, 10, 8, 20));
    QCOMPARE(intervals.boundingRect(), QRectF(1, 5, 8, 35));

    // The first sample after the clear reseeds the extent: nothing old survives.
    points.append({20, 15});
    intervals.append({20, 12, 14});
    QCOMPARE(points.size(), size_t(1));
    QCOMPARE(points.sample(0), QPointF(20, 15));
    QCOMPARE(points.boundingRect(), QRectF(20, 15, 0, 0));
    QCOMPARE(intervals.boundingRect(), QRectF(20, 12, 0, 2));
}

void TestLogSeries::rangeLaysOutBinsAndZeroesCounts()
{
    HistogramDataSet histogram;
    // A first range with counts in it comes before the range under test, so the checks below fail
    // if the second setRange leaves old counts or old bin edges behind.
    histogram.setRange(-50.0, 10.0);
    histogram.setCount(25, 1.0);
    histogram.setCount(29, 2.0);
    histogram.setRange(0.0, 100.0);

    QCOMPARE(histogram.size(), size_t(30));
    for (int i = 0; i < 30; ++i) {
        const QwtIntervalSample bin = histogram.sample(size_t(i));
        QCOMPARE(bin.value, 0.0);
        // Thirty bins over 100 units are 10/3 wide: bin 3 runs from 10 to 13.33. QCOMPARE allows a
        // relative error only, so the lower edge of bin 0 has to be exactly zero.
        QCOMPARE(bin.interval.minValue(), 10.0 * i / 3.0);
        QCOMPARE(bin.interval.maxValue(), 10.0 * (i + 1) / 3.0);
    }
    // The rectangle takes its x and width from the range even when no bin holds a count; only the
    // height is then zero.
    QCOMPARE(histogram.boundingRect(), QRectF(0, 0, 100, 0));
}

void TestLogSeries::heightIsHighestCount()
{
    HistogramDataSet histogram;
    histogram.setRange(10.0, 40.0);
    histogram.setCount(2, 3.0);
    histogram.setCount(20, 1.0);
    histogram.setCount(29, 1.0);

    QCOMPARE(histogramTotal(histogram), 5.0);
    QCOMPARE(histogram.sample(2).value, 3.0);
    // The height is the highest single count, 3, and not the total of 5. The width is the whole
    // range, 40 - 10, although bins 0 and 1 are empty.
    QCOMPARE(histogram.boundingRect(), QRectF(10, 0, 30, 3));
}

namespace {

// A long log: times as the panel takes them, sixty steps of 1/60 apart, then jittered
// or reversed as the row asks; speeds that wander.
QVector<QwtIntervalSample> longLog(int count, double jitter, bool falling)
{
    QVector<QwtIntervalSample> log;
    double t = 0.0;
    for (int i = 0; i < count; ++i) {
        // The jitter is added to a copy of the time and does not build up in t. With the largest
        // jitter in use, 0.5/60 or about 0.008, samples roughly one unit apart stay in rising
        // order.
        const double time = t + jitter * std::sin(1.7 * i);
        const double mean = 100.0 + 50.0 * std::sin(0.01 * i);
        // The band widens with i, so the minimum stays at or below the maximum. By sample 9999 it
        // reaches about 2500 below the mean and 5000 above it.
        log.append(QwtIntervalSample(falling ? -time : time, mean - 0.25 * i, mean + 0.5 * i));
        // Adding 1/60 sixty times is not the same as adding 1: the fraction has no exact binary
        // form, so the times carry rounding errors.
        for (int step = 0; step < 60; ++step)
            t += 1.0 / 60.0;
    }
    return log;
}

}

void TestLogSeries::longLogKeepsEverySample_data()
{
    QTest::addColumn<double>("jitter");
    QTest::addColumn<bool>("falling");

    QTest::newRow("one unit apart") << 0.0 << false;
    QTest::newRow("uneven by up to half a step") << 0.5 / 60.0 << false;
    QTest::newRow("falling times") << 0.0 << true;
}

// Ten thousand samples span several packed blocks: every sample reads back within
// single precision of its values, the newest ones exactly, and the extent is exact.
void TestLogSeries::longLogKeepsEverySample()
{
    QFETCH(double, jitter);
    QFETCH(bool, falling);

    const int count = 10000;
    PointLogSeries points;
    IntervalLogSeries intervals;
    const QVector<QwtIntervalSample> appended = longLog(count, jitter, falling);
    for (const QwtIntervalSample &sample : appended) {
        intervals.append(sample);
        // The point log gets the lower end of the same interval, so one expected sample serves for
        // checking both logs.
        points.append(QPointF(sample.value, sample.interval.minValue()));
    }

    QCOMPARE(intervals.size(), size_t(count));
    QCOMPARE(points.size(), size_t(count));
    // The tolerance is relative above 1 and absolute below it. Rounding to float costs at most
    // about 6e-8 of a value, which fits into 1e-7; near 5000 the limit is 0.0005.
    const auto near = [](double a, double b) {
        return std::abs(a - b) <= 1e-7 * std::max(1.0, std::abs(b));
    };
    for (int i = 0; i < count; ++i) {
        const QwtIntervalSample expected = appended[i];
        const QwtIntervalSample interval = intervals.sample(size_t(i));
        const QPointF point = points.sample(size_t(i));
        QVERIFY2(near(interval.value, expected.value) && near(point.x(), expected.value)
                     && near(interval.interval.minValue(), expected.interval.minValue())
                     && near(interval.interval.maxValue(), expected.interval.maxValue())
                     && near(point.y(), expected.interval.minValue()),
                 qPrintable(QString("sample %1").arg(i)));
    }
    // Here the comparison has no tolerance: the newest sample must come back in full double
    // precision.
    QCOMPARE(intervals.sample(size_t(count - 1)), appended.last());
    const double first = appended.first().value;
    const double last = appended.last().value;
    // With falling times the first sample is the rightmost, so the expected edges are sorted
    // before they are compared.
    QCOMPARE(intervals.boundingRect().left(), std::min(first, last));
    QCOMPARE(intervals.boundingRect().right(), std::max(first, last));
}

void TestLogSeries::spanCoversTheView_data()
{
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("x2");
    QTest::addColumn<bool>("falling");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");

    QTest::newRow("start view") << 0.0 << 100.0 << false << 0 << 101;
    // Samples 5001 to 5010 lie inside the view; one neighbour on each side makes the span 5000 to
    // 5011.
    QTest::newRow("between samples") << 5000.5 << 5010.5 << false << 5000 << 5011;
    QTest::newRow("across a block boundary") << 4090.0 << 4100.0 << false << 4089 << 4101;
    // A view beyond either end still yields a valid index: both ends of the span settle on the
    // nearest sample, here 9999.
    QTest::newRow("past the newest") << 20000.0 << 20100.0 << false << 9999 << 9999;
    QTest::newRow("before the first") << -200.0 << -100.0 << false << 0 << 0;
    QTest::newRow("all") << -1.0 << 1e6 << false << 0 << 9999;
    // Only sample 0 lies in this view, yet the whole log is expected: the span is narrowed only
    // for rising times.
    QTest::newRow("falling times: all of it") << 0.0 << 100.0 << true << 0 << 9999;
}

// The samples a line needs to cross the view: those inside and one on either side.
void TestLogSeries::spanCoversTheView()
{
    QFETCH(double, x1);
    QFETCH(double, x2);
    QFETCH(bool, falling);
    QFETCH(int, first);
    QFETCH(int, last);

    PointLogSeries log;
    // Sample i lies at time i, so the expected indices can be read straight from the view's
    // limits. Both ends of the span are inclusive.
    for (int i = 0; i < 10000; ++i)
        log.append(QPointF(falling ? -i : i, 100.0));
    const QPair<size_t, size_t> span = log.span(x1, x2);
    QCOMPARE(int(span.first), first);
    QCOMPARE(int(span.second), last);
}

// The lowest and highest values over random ranges of a long log, packed blocks and the
// newest samples among them, are those of its samples one by one.
void TestLogSeries::extremesOfARange()
{
    const int count = 10000;
    PointLogSeries points;
    IntervalLogSeries intervals;
    for (const QwtIntervalSample &sample : longLog(count, 0.0, false)) {
        intervals.append(sample);
        points.append(QPointF(sample.value, sample.interval.maxValue()));
    }
    // The fixed seed makes every run try the same ranges, so a failure can be repeated.
    std::mt19937 random(21);
    for (int trial = 0; trial < 500; ++trial) {
        size_t first = random() % count;
        size_t last = random() % count;
        // Every third trial covers at most 70 samples, cut off at the end of the log; two
        // independent random ends would seldom give such a short range.
        if (trial % 3 == 0)
            last = std::min(size_t(count - 1), first + random() % 70);
        if (first > last)
            std::swap(first, last);
        double lowest = HUGE_VAL, highest = -HUGE_VAL, lowestMax = HUGE_VAL, highestMin = -HUGE_VAL;
        for (size_t i = first; i <= last; ++i) {
            const QwtInterval interval = intervals.sample(i).interval;
            // The comparisons below are exact, so the expected values are rounded to float first.
            // That puts the newest samples, kept in double precision, on the same footing as the
            // packed ones.
            lowest = std::min(lowest, double(float(interval.minValue())));
            highestMin = std::max(highestMin, double(float(interval.minValue())));
            lowestMax = std::min(lowestMax, double(float(interval.maxValue())));
            highest = std::max(highest, double(float(interval.maxValue())));
        }
        const QString range = QString("samples %1 to %2").arg(first).arg(last);
        // The first result holds the lowest minimum and the lowest maximum, the second the highest
        // of each. The 7.5 is handed in to be returned as the position.
        const auto bands = intervals.extremes(first, last, 7.5);
        QCOMPARE(bands.first.value, 7.5);
        QVERIFY2(bands.first.interval.minValue() == lowest && bands.first.interval.maxValue() == lowestMax
                     && bands.second.interval.minValue() == highestMin
                     && bands.second.interval.maxValue() == highest,
                 qPrintable(range));
        // The points were given the upper ends of the intervals, so their extremes are lowestMax
        // and highest.
        const auto means = points.extremes(first, last, 7.5);
        QVERIFY2(means.first == QPointF(7.5, lowestMax) && means.second == QPointF(7.5, highest),
                 qPrintable(range));
    }
}

// These tests need no widgets, so a core application is enough and no display is required.
QTEST_GUILESS_MAIN(TestLogSeries)
#include "tst_logseries.moc"
