#include <QtTest>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <qwt_plot_curve.h>
#include <qwt_plot_histogram.h>
#include <qwt_plot_intervalcurve.h>
#include <qwt_scale_div.h>

#include "Simulation.h"
#include "SimulationStats.h"
#include "SpeedDistributionHistogram.h"
#include "SpeedDistributionPlot.h"

namespace {

const SimulationParams startUp{64.5, 12, 10, 10.0, 5.0, 3.0, 1, 100.0, 1000};

template <typename Item>
Item *onlyItem(const QwtPlot *plot, int rtti)
{
    const QwtPlotItemList items = plot->itemList(rtti);
    return items.size() == 1 ? static_cast<Item *>(items.first()) : nullptr;
}

// The panel under test, attached to a real model, seen through its plots' items.
struct Panel
{
    explicit Panel(const SimulationParams &params = startUp)
        : simulation(params, nullptr)
    {
        stats.setSimulation(&simulation);
    }

    const SpeedDistributionPlot *spreadPlot() const
    {
        return stats.findChild<SpeedDistributionPlot *>();
    }
    const SpeedDistributionHistogram *histogramPlot() const
    {
        return stats.findChild<SpeedDistributionHistogram *>();
    }
    const QwtSeriesData<QPointF> *meanLog() const
    {
        return onlyItem<QwtPlotCurve>(spreadPlot(), QwtPlotItem::Rtti_PlotCurve)->data();
    }
    const QwtSeriesData<QwtIntervalSample> *rangeLog() const
    {
        return onlyItem<QwtPlotIntervalCurve>(spreadPlot(), QwtPlotItem::Rtti_PlotIntervalCurve)->data();
    }
    const QwtSeriesData<QwtIntervalSample> *histogram() const
    {
        return onlyItem<QwtPlotHistogram>(histogramPlot(), QwtPlotItem::Rtti_PlotHistogram)->data();
    }

    // Steps as the viewer does until the panel has taken `count` samples in all.
    void runUntilSamples(size_t count)
    {
        while (meanLog()->size() < count)
            simulation.advance(1.0 / 60.0);
    }

    Simulation simulation;
    SimulationStats stats;
};

QVector<double> speedsOf(const Simulation &simulation)
{
    QVector<double> speeds;
    for (const Electron &e : simulation.electrons())
        speeds.append(std::hypot(e.vx, e.vy));
    return speeds;
}

double countTotal(const QwtSeriesData<QwtIntervalSample> *histogram)
{
    double total = 0.0;
    for (size_t i = 0; i < histogram->size(); ++i)
        total += histogram->sample(i).value;
    return total;
}

bool isEmptyHistogramOver0To100(const QwtSeriesData<QwtIntervalSample> *histogram)
{
    return histogram->size() == 30 && countTotal(histogram) == 0.0
        && histogram->boundingRect() == QRectF(0, 0, 100, 0);
}

}

class TestSimulationStats : public QObject
{
    Q_OBJECT

private slots:
    void sampleHoldsSpreadMeanAndCounts();
    void axes();
    void sampleInterval_data();
    void sampleInterval();
    void resetClearsDataAndRedraws();
    void noElectronsTakesNoSample();
};

void TestSimulationStats::sampleHoldsSpreadMeanAndCounts()
{
    Panel panel;
    panel.runUntilSamples(4);  // long enough for the speeds to spread

    const QVector<double> speeds = speedsOf(panel.simulation);
    const auto [lowest, highest] = std::minmax_element(speeds.begin(), speeds.end());
    const double mean = std::accumulate(speeds.begin(), speeds.end(), 0.0) / speeds.size();
    const double t = panel.simulation.time();
    QVERIFY(*highest - *lowest > 1.0);

    QCOMPARE(panel.meanLog()->size(), size_t(4));
    const QPointF point = panel.meanLog()->sample(3);
    QCOMPARE(point.x(), t);
    QCOMPARE(point.y(), mean);

    QCOMPARE(panel.rangeLog()->size(), size_t(4));
    const QwtIntervalSample band = panel.rangeLog()->sample(3);
    QCOMPARE(band.value, t);
    QCOMPARE(band.interval.minValue(), *lowest);
    QCOMPARE(band.interval.maxValue(), *highest);

    const QwtSeriesData<QwtIntervalSample> *histogram = panel.histogram();
    QCOMPARE(histogram->size(), size_t(30));
    QCOMPARE(countTotal(histogram), 1000.0);
    const QRectF extent = histogram->boundingRect();
    QCOMPARE(extent.left(), *lowest - 1.0);
    QCOMPARE(extent.right(), *highest + 1.0);
    QVERIFY(extent.height() >= 1000.0 / 30.0);
}

void TestSimulationStats::axes()
{
    Panel panel;
    panel.runUntilSamples(3);

    const SpeedDistributionPlot *spread = panel.spreadPlot();
    QCOMPARE(spread->axisScaleDiv(QwtPlot::xBottom).interval(), QwtInterval(0.0, 100.0));
    QCOMPARE(spread->axisScaleDiv(QwtPlot::yLeft).interval(), QwtInterval(0.0, 300.0));

    // The histogram's axes follow its data: the latest range and the highest count.
    const QRectF extent = panel.histogram()->boundingRect();
    const QwtInterval speedAxis = panel.histogramPlot()->axisScaleDiv(QwtPlot::xBottom).interval();
    const QwtInterval countAxis = panel.histogramPlot()->axisScaleDiv(QwtPlot::yLeft).interval();
    QVERIFY(speedAxis.minValue() <= extent.left() && speedAxis.maxValue() >= extent.right());
    QVERIFY(speedAxis.width() < 2.0 * extent.width());
    QCOMPARE(countAxis.minValue(), 0.0);
    QVERIFY(countAxis.maxValue() >= extent.height() && countAxis.maxValue() < 2.0 * extent.height());
}

void TestSimulationStats::sampleInterval_data()
{
    QTest::addColumn<QVector<double>>("steps");
    QTest::addColumn<double>("gap");  // model time past the first sample after the steps
    QTest::addColumn<int>("samples");

    QTest::newRow("0.99 past") << QVector<double>{0.99} << 0.99 << 1;
    QTest::newRow("exactly 1.0 past") << QVector<double>{1.0} << 1.0 << 2;
    QTest::newRow("two halves") << QVector<double>{0.5, 0.5} << 1.0 << 2;
    QTest::newRow("two units in one step") << QVector<double>{2.0} << 2.0 << 2;
}

void TestSimulationStats::sampleInterval()
{
    QFETCH(QVector<double>, steps);
    QFETCH(double, gap);
    QFETCH(int, samples);

    Panel panel;
    panel.simulation.advance(0.5);  // the first step after attaching always samples
    QCOMPARE(panel.meanLog()->size(), size_t(1));

    for (double dt : steps)
        panel.simulation.advance(dt);
    QVERIFY(panel.simulation.time() - 0.5 == gap);

    QCOMPARE(panel.meanLog()->size(), size_t(samples));
    QCOMPARE(panel.rangeLog()->size(), size_t(samples));
    QCOMPARE(panel.meanLog()->sample(size_t(samples - 1)).x(), samples == 1 ? 0.5 : 0.5 + gap);
}

void TestSimulationStats::resetClearsDataAndRedraws()
{
    Panel panel;
    panel.runUntilSamples(3);

    panel.simulation.setParams(startUp);

    QCOMPARE(panel.meanLog()->size(), size_t(0));
    QCOMPARE(panel.rangeLog()->size(), size_t(0));
    QVERIFY(isEmptyHistogramOver0To100(panel.histogram()));
    // Replotted at once: the histogram's axes show the empty range, counts from 0.
    QCOMPARE(panel.histogramPlot()->axisScaleDiv(QwtPlot::xBottom).interval(),
             QwtInterval(0.0, 100.0));
    QCOMPARE(panel.histogramPlot()->axisScaleDiv(QwtPlot::yLeft).interval(), QwtInterval(0.0, 1.0));

    // The model restarts at time 0, and the first step afterwards samples at once.
    panel.simulation.advance(1.0 / 60.0);
    QCOMPARE(panel.meanLog()->size(), size_t(1));
    QCOMPARE(panel.rangeLog()->size(), size_t(1));
    QCOMPARE(panel.meanLog()->sample(0).x(), 1.0 / 60.0);
    QCOMPARE(panel.meanLog()->boundingRect().width(), 0.0);
    QCOMPARE(countTotal(panel.histogram()), 1000.0);
}

void TestSimulationStats::noElectronsTakesNoSample()
{
    SimulationParams empty = startUp;
    empty.electronCount = 0;
    Panel panel(empty);

    for (int step = 0; step < 3; ++step)
        panel.simulation.advance(1.0);

    QCOMPARE(panel.meanLog()->size(), size_t(0));
    QCOMPARE(panel.rangeLog()->size(), size_t(0));
    QVERIFY(isEmptyHistogramOver0To100(panel.histogram()));
}

QTEST_MAIN(TestSimulationStats)
#include "tst_simulationstats.moc"
