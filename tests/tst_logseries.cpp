#include <QtTest>
#include <cmath>
#include <limits>

#include "HistogramDataSet.h"
#include "IntervalLogSeries.h"
#include "PointLogSeries.h"

Q_DECLARE_METATYPE(QwtIntervalSample)

namespace {

double histogramTotal(const HistogramDataSet &histogram)
{
    double total = 0.0;
    for (size_t i = 0; i < histogram.size(); ++i)
        total += histogram.sample(i).value;
    return total;
}

}

class TestLogSeries : public QObject
{
    Q_OBJECT

private slots:
    void pointLogExtent_data();
    void pointLogExtent();
    void intervalLogExtent_data();
    void intervalLogExtent();
    void clearKeepsExtentUntilNextAppend();

    void rangeLaysOutBinsAndZeroesCounts();
    void addValueBin_data();
    void addValueBin();
    void heightIsHighestCount();
};

void TestLogSeries::pointLogExtent_data()
{
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<QRectF>("extent");

    QTest::newRow("empty") << QVector<QPointF>() << QRectF(0, 0, 0, 0);
    QTest::newRow("one point") << QVector<QPointF>{{3, 7}} << QRectF(3, 7, 0, 0);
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
    histogram.setRange(-50.0, 10.0);
    histogram.addValue(0.0);
    histogram.addValue(5.0);
    histogram.setRange(0.0, 100.0);

    QCOMPARE(histogram.size(), size_t(30));
    for (int i = 0; i < 30; ++i) {
        const QwtIntervalSample bin = histogram.sample(size_t(i));
        QCOMPARE(bin.value, 0.0);
        QCOMPARE(bin.interval.minValue(), 10.0 * i / 3.0);
        QCOMPARE(bin.interval.maxValue(), 10.0 * (i + 1) / 3.0);
    }
    QCOMPARE(histogram.boundingRect(), QRectF(0, 0, 100, 0));
}

void TestLogSeries::addValueBin_data()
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
    QTest::newRow("inner bin edge") << 0.0 << 30.0 << 7.0 << 7;
    QTest::newRow("centre of v - 1 .. v + 1") << 99.0 << 101.0 << 100.0 << 15;
    QTest::newRow("upper itself") << 0.0 << 100.0 << 100.0 << -1;
    QTest::newRow("above upper") << 0.0 << 100.0 << 250.0 << -1;
    QTest::newRow("below lower") << 0.0 << 100.0 << -0.5 << -1;
    QTest::newRow("NaN") << 0.0 << 100.0 << std::nan("") << -1;
    QTest::newRow("+inf") << 0.0 << 100.0 << inf << -1;
    QTest::newRow("-inf") << 0.0 << 100.0 << -inf << -1;
    QTest::newRow("empty range") << 5.0 << 5.0 << 5.0 << -1;
    QTest::newRow("reversed range") << 10.0 << 0.0 << 5.0 << -1;
}

void TestLogSeries::addValueBin()
{
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(double, value);
    QFETCH(int, bin);

    HistogramDataSet histogram;
    histogram.setRange(lower, upper);
    histogram.addValue(value);

    QCOMPARE(histogram.size(), size_t(30));
    for (int i = 0; i < 30; ++i)
        QCOMPARE(histogram.sample(size_t(i)).value, i == bin ? 1.0 : 0.0);
}

void TestLogSeries::heightIsHighestCount()
{
    HistogramDataSet histogram;
    histogram.setRange(10.0, 40.0);
    for (double v : {12.5, 12.1, 12.9, 30.0, 39.9})
        histogram.addValue(v);

    QCOMPARE(histogramTotal(histogram), 5.0);
    QCOMPARE(histogram.sample(2).value, 3.0);
    QCOMPARE(histogram.boundingRect(), QRectF(10, 0, 30, 3));
}

QTEST_GUILESS_MAIN(TestLogSeries)
#include "tst_logseries.moc"
