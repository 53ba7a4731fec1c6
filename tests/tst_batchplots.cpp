/*
 * Feeds each sample of one short batch run both to the CSV writer and to the plots, then checks
 * that the plots hold the numbers the CSV text holds. Because both are filled in the same
 * callback, row i of the text and sample i of the curves come from the same moment. Values are
 * compared as text of 17 digits, so the smallest difference shows. The plots need a QApplication,
 * which main creates before the test object.
 */
#include <QtTest>

#include <QApplication>
#include <qwt_plot_curve.h>
#include <qwt_plot_histogram.h>
#include <qwt_plot_intervalcurve.h>

#include "ApplicationSetUp.h"
#include "BatchPlots.h"
#include "BatchRun.h"
#include "HeatingEstimate.h"
#include "PageSettings.h"
#include "SampleCsv.h"

namespace {

BatchOptions optionsOf(double time, double every)
{
    BatchOptions options{};
    options.params = PageSettings::startUpRecord();
    options.params.electronCount = 200;
    options.kick = KickRule::Amplitude;
    options.time = time;
    options.every = every;
    options.stepsPerUnit = BatchRun::pageStepsPerUnit();
    options.threads = 1;
    return options;
}

// The cast is unchecked: Item has to be the class that rtti stands for. The first item with the
// title wins, and null means there was none.
template <typename Item>
const Item *itemTitled(const QwtPlot &plot, int rtti, const QString &title)
{
    for (QwtPlotItem *item : plot.itemList(rtti)) {
        if (item->title().text() == title)
            return static_cast<const Item *>(item);
    }
    return nullptr;
}

// 17 significant digits tell any two different finite doubles apart, so equal text means equal
// values.
QByteArray number(double value)
{
    return QByteArray::number(value, 'g', 17);
}

} // namespace

class TestBatchPlots : public QObject
{
    Q_OBJECT

private slots:
    void plotsHoldTheCsvRows_data();
    void plotsHoldTheCsvRows();
};

void TestBatchPlots::plotsHoldTheCsvRows_data()
{
    QTest::addColumn<double>("time");
    QTest::addColumn<double>("every");
    QTest::addColumn<int>("rows");

    // After the first step, every `every` units, and at the end where that is not one of them.
    QTest::newRow("every 0.25") << 5.0 << 0.25 << 21;
    // The first step, the units 1 to 5 and the end at 5.5 make 1 + 5 + 1 = 7 rows. At 5.0 and 0.25
    // above, the end is itself a multiple, so 1 + 20 = 21.
    QTest::newRow("every 1, the last at the end") << 5.5 << 1.0 << 7;
    // The first step, 7, 14 and the end at 20.
    QTest::newRow("every 7, fewer than a unit a sample") << 20.0 << 7.0 << 4;
}

// The band plot's mean line and band hold exactly the CSV's rows, the histogram the last
// row's counts over its range.
void TestBatchPlots::plotsHoldTheCsvRows()
{
    QFETCH(double, time);
    QFETCH(double, every);
    QFETCH(int, rows);
    BatchRun run(optionsOf(time, every));
    BatchPlots plots(HeatingEstimate(run.simulation().params(), run.simulation().kickRule()), false);
    QByteArray csv;
    QByteArray lastHistogram;
    run.run([&](const SpeedSample &sample) {
        csv += SampleCsv::sampleLine(sample.row());
        // Overwritten at each sample, so the last row's counts remain after the run.
        lastHistogram = SampleCsv::histogramLine(sample);
        plots.add(sample);
    });
    QBuffer picture;
    picture.open(QIODevice::WriteOnly);
    QVERIFY(plots.write(picture, "p.png"));

    const QwtPlot &spread = plots.spreadPlot();
    const auto *mean = itemTitled<QwtPlotCurve>(spread, QwtPlotItem::Rtti_PlotCurve, "mean");
    const auto *band = itemTitled<QwtPlotIntervalCurve>(spread, QwtPlotItem::Rtti_PlotIntervalCurve, "range");
    QVERIFY(mean && band);
    const QList<QByteArray> lines = csv.split('\n');
    QCOMPARE(int(mean->dataSize()), rows);
    QCOMPARE(int(band->dataSize()), rows);
    // Each line ends in a newline, so the split leaves one empty piece after the last row: 21 rows
    // give 22 pieces.
    QCOMPARE(lines.size(), rows + 1);
    for (int i = 0; i < rows; ++i) {
        const QList<QByteArray> columns = lines[i].split(',');
        const QPointF point = mean->sample(size_t(i));
        const QwtIntervalSample interval = band->sample(size_t(i));
        QCOMPARE(number(point.x()) + ',' + number(point.y()), columns[0] + ',' + columns[1]);
        QCOMPARE(number(interval.value) + ',' + number(interval.interval.minValue()) + ','
                     + number(interval.interval.maxValue()),
                 columns[0] + ',' + columns[2] + ',' + columns[3]);
    }
    // The band plot takes the run in; the last time on it is the run's end.
    QVERIFY(spread.axisScaleDiv(QwtPlot::xBottom).upperBound() >= time);
    QCOMPARE(number(mean->sample(size_t(rows - 1)).x()), lines[rows - 1].split(',')[0]);

    const auto histograms = plots.histogramPlot().itemList(QwtPlotItem::Rtti_PlotHistogram);
    QCOMPARE(histograms.size(), 1);
    const auto *histogram = static_cast<const QwtPlotHistogram *>(histograms.first());
    const QList<QByteArray> counts = lastHistogram.trimmed().split(',');
    // Three fields precede the counts; the second of them, counts[1], is the lower bound of the
    // first bin.
    QCOMPARE(int(histogram->dataSize()), counts.size() - 3);
    QCOMPARE(number(histogram->sample(0).interval.minValue()), counts[1]);
    // The default format has six significant digits, enough to print a count of 200 electrons as a
    // plain integer.
    for (int bin = 0; bin < int(histogram->dataSize()); ++bin)
        QCOMPARE(QByteArray::number(histogram->sample(size_t(bin)).value), counts[3 + bin]);
}

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    setUpApplication();
    TestBatchPlots test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_batchplots.moc"
