/*
 * Attaches a statistics panel to a running simulation and checks it from outside, through the
 * series, axes, pens and pixels of its two Qwt plots. A typical test builds a Panel, advances the
 * model until the mean curve holds a wanted number of samples, and compares the curve data with
 * values worked out here from the electrons. Tests of mouse, wheel or painting show the panel and
 * wait for its exposure before they send events. The application font and the default locale
 * belong to the whole process, so a test that changes them for its own needs puts the old ones
 * back.
 */
#include <QtTest>
#include <QAction>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <qwt_plot_curve.h>
#include <qwt_plot_histogram.h>
#include <qwt_plot_intervalcurve.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>
#include <qwt_series_data.h>

#include "ApplicationSetUp.h"
#include "HeatingEstimate.h"
#include "HeldRange.h"
#include "IntervalLogSeries.h"
#include "ModelFixtures.h"
#include "PointLogSeries.h"
#include "Simulation.h"
#include "SimulationStats.h"
#include "SpeedDistributionHistogram.h"
#include "SpeedDistributionPlot.h"

namespace {

// The default model: 12 columns by 10 rows at spacing 64.5, with 1000 electrons that start at
// speed 100. The totals of 1000 and the bound of 1000 / 30 expected below rest on this electron
// count.
const SimulationParams startUp = pageParams(12, 10, 64.5, 1000);

// Gives null both when there is no item of that rtti and when there are several, so a second curve
// or grid added to a plot fails the lookup instead of being passed over. The cast is unchecked:
// Item has to be the class that belongs to the rtti.
template <typename Item>
Item *onlyItem(const QwtPlot *plot, int rtti)
{
    const QwtPlotItemList items = plot->itemList(rtti);
    return items.size() == 1 ? static_cast<Item *>(items.first()) : nullptr;
}

// The plot's curve of that title; null where there is none.
QwtPlotCurve *curveTitled(const QwtPlot *plot, const QString &title)
{
    // The mean, the rms and the estimate curves share one rtti, so only the title tells them
    // apart; the first match in the plot's item list wins.
    for (QwtPlotItem *item : plot->itemList(QwtPlotItem::Rtti_PlotCurve)) {
        if (item->title().text() == title)
            return static_cast<QwtPlotCurve *>(item);
    }
    return nullptr;
}

// The panel under test, attached to a real model, seen through its plots' items.
struct Panel
{
    // The default argument makes a plain Panel the start-up model. Tests that need other spacings,
    // speeds or counts pass a changed copy of startUp.
    explicit Panel(const SimulationParams &params = startUp)
        : simulation(params, nullptr)
    {
        stats.setSimulation(&simulation);
    }

    const SpeedDistributionPlot *spreadPlot() const { return stats.spreadPlot(); }
    const SpeedDistributionHistogram *histogramPlot() const { return stats.histogramPlot(); }
    // Needs a curve titled "mean" in the plot. The curve owns the series, so the pointer holds
    // only until the curve is given other data.
    const QwtSeriesData<QPointF> *meanLog() const
    {
        return curveTitled(spreadPlot(), "mean")->data();
    }
    // Needs exactly one interval curve in the plot, since onlyItem gives null for two.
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
        // The size is asked before each step, so the call returns at once when the log is already
        // long enough, and a later call with a higher count goes on from there. The model must
        // have electrons: without them no sample is taken and the loop would not end.
        while (meanLog()->size() < count)
            simulation.advance(1.0 / 60.0);
    }

    // Declared before stats, so it is built first and destroyed last: the panel holds a pointer to
    // the model and has to be gone before it.
    Simulation simulation;
    SimulationStats stats;
};

// Works the speeds out from the velocities, apart from the panel's own calculation, so that the
// tests compare two independent results.
QVector<double> speedsOf(const Simulation &simulation)
{
    QVector<double> speeds;
    for (const Electron &e : simulation.electrons())
        speeds.append(std::hypot(e.vx, e.vy));
    return speeds;
}

// With each electron in exactly one bin the sum is the electron count, so a speed lost at the ends
// of the range or counted twice changes it. Whole counts of this size add up exactly in a double.
double countTotal(const QwtSeriesData<QwtIntervalSample> *histogram)
{
    double total = 0.0;
    for (size_t i = 0; i < histogram->size(); ++i)
        total += histogram->sample(i).value;
    return total;
}

// The largest difference of one colour channel between two images of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    // The loops run over the size of a, so b must be at least as large. Alpha is not compared; 0
    // means equal red, green and blue in each pixel.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// The first and the last row of a column in which the colour shows (within 40 levels);
// -1, -1 where it does not.
QPair<int, int> rowsOfColour(const QImage &image, int x, const QColor &colour)
{
    // The first row is set once and the last row moves on with every match, so gaps between them
    // go unseen: matches in rows 10, 11 and 40 give 10 and 40.
    QPair<int, int> rows(-1, -1);
    for (int y = 0; y < image.height(); ++y) {
        const QColor pixel = image.pixelColor(x, y);
        if (std::abs(pixel.red() - colour.red()) <= 40 && std::abs(pixel.green() - colour.green()) <= 40
            && std::abs(pixel.blue() - colour.blue()) <= 40) {
            if (rows.first < 0)
                rows.first = y;
            rows.second = y;
        }
    }
    return rows;
}

// Counts the paints of the widgets it watches.
class PaintCounter : public QObject
{
public:
    // Public so that a test can set it back to zero after the first paints of a fresh window.
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only counts: the base class returns false, so the event goes on to the watched widget,
        // which paints as it would without the filter.
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// The state with nothing to show. Counts are not negative, so a total of 0 means that every bin is
// empty, and the rectangle, whose height is the highest count, is flat.
bool isEmptyHistogramOver0To100(const QwtSeriesData<QwtIntervalSample> *histogram)
{
    return histogram->size() == 30 && countTotal(histogram) == 0.0
        && histogram->boundingRect() == QRectF(0, 0, 100, 0);
}

}

// Qt Test calls the private slots in the order of their declaration, initTestCase once before the
// others, and a slot whose name ends in _data before the test it feeds. No test uses a panel that
// another one left behind.
class TestSimulationStats : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sampleHoldsSpreadMeanAndCounts();
    void axes();
    void sampleInterval_data();
    void sampleInterval();
    void resetClearsDataAndRedraws();
    void plotsWaitForTheFrame_data();
    void plotsWaitForTheFrame();
    void noElectronsTakesNoSample();
    void oneSamplePerUnitOverALongRun();
    void viewComesBack_data();
    void viewComesBack();
    void speedLabelsStandApart_data();
    void speedLabelsStandApart();
    void timeAxisEnd_data();
    void timeAxisEnd();
    void axesFollowTheRun_data();
    void axesFollowTheRun();
    void texts_data();
    void texts();
    void numbersReadTheRussianWay_data();
    void numbersReadTheRussianWay();
    void fontsFollowThePanelFont_data();
    void fontsFollowThePanelFont();
    void look();
    void theoryLinesOnRequest();
    void longLogDrawsAsItsExactSamples_data();
    void longLogDrawsAsItsExactSamples();
    void canvasKeepsItsPlace_data();
    void canvasKeepsItsPlace();
    void navigationStaysAtPositiveTimesAndSpeeds_data();
    void navigationStaysAtPositiveTimesAndSpeeds();
    void heldRange_data();
    void heldRange();
    void histogramRangeHolds();
    void hallMode_data();
    void hallMode();
};

// Texts in the program's face, whatever face the machine's default is: the pixels and widths
// below depend on it.
void TestSimulationStats::initTestCase()
{
    QApplication::setFont(interfaceFont(QApplication::font()));
}

// The newest sample can be compared with the electrons because runUntilSamples stops right after
// the step that took the fourth sample, so the model still stands in the state that was sampled.
void TestSimulationStats::sampleHoldsSpreadMeanAndCounts()
{
    Panel panel;
    panel.runUntilSamples(4);  // long enough for the speeds to spread

    const QVector<double> speeds = speedsOf(panel.simulation);
    const auto [lowest, highest] = std::minmax_element(speeds.begin(), speeds.end());
    const double mean = std::accumulate(speeds.begin(), speeds.end(), 0.0) / speeds.size();
    const double t = panel.simulation.time();
    // While the speeds are still equal, lowest, highest and mean coincide, and the comparisons
    // below could not tell one from another.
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
    // The bins reach one unit beyond the data on both sides: speeds from 80 to 120 give bins from
    // 79 to 121. The extremes thus lie inside the range, and equal speeds still get a range 2
    // wide.
    QCOMPARE(extent.left(), *lowest - 1.0);
    QCOMPARE(extent.right(), *highest + 1.0);
    // The fullest of 30 bins cannot hold less than the average, 1000 / 30 = 33.3.
    QVERIFY(extent.height() >= 1000.0 / 30.0);
}

void TestSimulationStats::axes()
{
    Panel panel;
    panel.runUntilSamples(3);

    const SpeedDistributionPlot *spread = panel.spreadPlot();
    // The third sample comes about two units into the run, so the spread plot still has its start
    // view.
    QCOMPARE(spread->axisScaleDiv(QwtPlot::xBottom).interval(), QwtInterval(0.0, 100.0));
    QCOMPARE(spread->axisScaleDiv(QwtPlot::yLeft).interval(), QwtInterval(0.0, 300.0));

    // The histogram's axes follow its data: the latest range and the highest count.
    const QRectF extent = panel.histogram()->boundingRect();
    const QwtInterval speedAxis = panel.histogramPlot()->axisScaleDiv(QwtPlot::xBottom).interval();
    const QwtInterval countAxis = panel.histogramPlot()->axisScaleDiv(QwtPlot::yLeft).interval();
    QVERIFY(speedAxis.minValue() <= extent.left() && speedAxis.maxValue() >= extent.right());
    // Covering the data is not enough: an axis twice as wide as the data or wider would squeeze
    // the bins into a part of the plot. The count axis is held to the same bound below.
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
    // 0x1p-20 is 2 to the power of -20, about a millionth. The panel has to accept such a gap as a
    // full unit, since sums of small steps seldom hit 1.0 exactly.
    QTest::newRow("a hair short of 1.0") << QVector<double>{1.0 - 0x1p-20} << 1.0 - 0x1p-20 << 2;
    QTest::newRow("two halves") << QVector<double>{0.5, 0.5} << 1.0 << 2;
    // The panel looks at the time once after a step, so a step over two units adds one sample, at
    // 2.5, and does not fill in the one at 1.5.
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
    // Compared with == on purpose: it proves that the model's time moved by the gap itself, so
    // that a row meant to stay short of 1.0 is not rounded up to it.
    QVERIFY(panel.simulation.time() - 0.5 == gap);

    QCOMPARE(panel.meanLog()->size(), size_t(samples));
    QCOMPARE(panel.rangeLog()->size(), size_t(samples));
    // A sample carries the time of the step that took it, not a whole multiple of the interval:
    // the row of 2.0 ends at 2.5, and the row of 0.99 still shows the first sample at 0.5.
    QCOMPARE(panel.meanLog()->sample(size_t(samples - 1)).x(), samples == 1 ? 0.5 : 0.5 + gap);
}

void TestSimulationStats::resetClearsDataAndRedraws()
{
    Panel panel;
    panel.runUntilSamples(3);

    // The same parameters once more: setParams restarts the model even when none of them changes.
    panel.simulation.setParams(startUp);

    QCOMPARE(panel.meanLog()->size(), size_t(0));
    QCOMPARE(panel.rangeLog()->size(), size_t(0));
    // Replotted at once with the set-up's speeds, all of them 100: a spike at t = 0.
    const QwtSeriesData<QwtIntervalSample> *histogram = panel.histogram();
    // Thirty bins over 99 to 101 are 1/15 wide, so 100 is the border between bins 14 and 15.
    // Rounding may put an electron on either side, hence the sum of the two below.
    QCOMPARE(histogram->size(), size_t(30));
    // Speeds a rounding away from 100 fall just below the middle bin.
    QCOMPARE(histogram->sample(14).value + histogram->sample(15).value, 1000.0);
    QCOMPARE(countTotal(histogram), 1000.0);
    QVERIFY(std::abs(histogram->boundingRect().left() - 99.0) < 1e-9);
    QVERIFY(std::abs(histogram->boundingRect().right() - 101.0) < 1e-9);
    const QwtInterval speedAxis = panel.histogramPlot()->axisScaleDiv(QwtPlot::xBottom).interval();
    const QwtInterval countAxis = panel.histogramPlot()->axisScaleDiv(QwtPlot::yLeft).interval();
    QVERIFY(speedAxis.minValue() <= 99.0 && speedAxis.maxValue() >= 101.0 && speedAxis.width() <= 4.0);
    QVERIFY(countAxis.minValue() == 0.0 && countAxis.maxValue() >= 1000.0 && countAxis.maxValue() <= 2000.0);
    // The set-up's state is available as the latest sample, at time 0, although both logs are
    // empty: it is shown in the histogram but not recorded as a sample of the run.
    QVERIFY(panel.stats.latestSample());
    QCOMPARE(panel.stats.latestSample()->row().time, 0.0);

    // The model restarts at time 0, and the first step afterwards samples at once.
    panel.simulation.advance(1.0 / 60.0);
    QCOMPARE(panel.meanLog()->size(), size_t(1));
    QCOMPARE(panel.rangeLog()->size(), size_t(1));
    QCOMPARE(panel.meanLog()->sample(0).x(), 1.0 / 60.0);
    // A width of 0 shows that no time from before the restart is left in the series' bounds.
    QCOMPARE(panel.meanLog()->boundingRect().width(), 0.0);
    QCOMPARE(countTotal(panel.histogram()), 1000.0);
}

void TestSimulationStats::plotsWaitForTheFrame_data()
{
    QTest::addColumn<bool>("frameShown");
    QTest::newRow("after the frame") << true;
    QTest::newRow("no frame comes") << false;
}

// A panel that waits for the frame paints no plot in the steps that take samples; once the
// frame is shown, or without one after a while, its plots show what a panel that replots at
// once shows, pixel for pixel.
void TestSimulationStats::plotsWaitForTheFrame()
{
    QFETCH(bool, frameShown);
    Panel atOnce;
    Panel waiting;
    // Puts this panel alone into the waiting mode; the other keeps replotting at once and serves
    // as the reference picture.
    waiting.stats.replotAfterFrames();
    for (Panel *panel : {&atOnce, &waiting}) {
        // Both panels need the same size, because their grabs are compared as whole images at the
        // end.
        panel->stats.setFixedSize(1200, 400);
        panel->stats.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel->stats));
    }
    PaintCounter counter;
    // The filter sits on the canvases, where the curves are painted, so paints of other parts of
    // the panel do not count.
    for (QwtPlot *plot : {static_cast<QwtPlot *>(waiting.stats.spreadPlot()),
                          static_cast<QwtPlot *>(waiting.stats.histogramPlot())})
        plot->canvas()->installEventFilter(&counter);
    // Lets the paints caused by showing the windows through and drops them from the count, so that
    // the check below sees only what the samples cause.
    QCoreApplication::processEvents();
    counter.paints = 0;

    atOnce.runUntilSamples(3);
    waiting.runUntilSamples(3);
    // Paint requests wait in the event queue. Without this call the count would be 0 even for a
    // panel that had asked for a repaint.
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 0);

    if (frameShown) {
        waiting.stats.frameShown();
        QCoreApplication::processEvents();
        // Two watched canvases, so two paints at the least.
        QVERIFY(counter.paints >= 2);
    } else {
        // With no frame coming, the panel has to replot by itself. The macro keeps the event loop
        // running and goes on as soon as the paints are there; ten times LatestReplotMs leaves
        // room for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(counter.paints >= 2, 10 * SimulationStats::LatestReplotMs);
    }
    // Both models start from the same parameters and take the same steps, so equal pictures show
    // that waiting delayed the drawing and lost nothing.
    QCOMPARE(waiting.stats.grab().toImage(), atOnce.stats.grab().toImage());
}

void TestSimulationStats::noElectronsTakesNoSample()
{
    SimulationParams empty = startUp;
    empty.electronCount = 0;
    Panel panel(empty);

    // Each of these steps is a full unit, which would bring a sample in a model with electrons.
    for (int step = 0; step < 3; ++step)
        panel.simulation.advance(1.0);

    QCOMPARE(panel.meanLog()->size(), size_t(0));
    QCOMPARE(panel.rangeLog()->size(), size_t(0));
    QVERIFY(isEmptyHistogramOver0To100(panel.histogram()));
}

// Sixty steps of 1/60 add up to a hair less than 1.0 now and then; the panel still
// samples on the sixtieth step, never the sixty-first.
void TestSimulationStats::oneSamplePerUnitOverALongRun()
{
    SimulationParams few = startUp;
    // Only the times of the samples matter here, so ten electrons are enough for the 60 000 steps.
    few.electronCount = 10;
    Panel panel(few);
    for (int step = 0; step < 60 * 1000; ++step)
        panel.simulation.advance(1.0 / 60.0);

    const QwtSeriesData<QPointF> *log = panel.meanLog();
    // The first step samples and then every sixtieth after it: steps 1, 61, 121 and so on up to 59
    // 941, which makes 1000.
    QCOMPARE(log->size(), size_t(1000));
    // The tolerance is half a step, so a sample taken one step early or late, 1/60 off, fails.
    for (size_t i = 1; i < log->size(); ++i)
        QVERIFY2(std::abs(log->sample(i).x() - log->sample(i - 1).x() - 1.0) < 0.5 / 60.0,
                 qPrintable(QString("sample %1 at %2").arg(i).arg(log->sample(i).x())));
}

namespace {

// The event is delivered before the call returns and stays owned here, so it can live on the
// stack. The last argument holds the buttons that are down after the event, which is why a release
// passes NoButton.
void press(QWidget *canvas, QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, canvas->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
}

void dragAcross(QWidget *canvas)
{
    // Goes left by half the width and down by 30 pixels, on a canvas 800 wide from x = 600 to x =
    // 200. That shows later times and higher speeds, so both axes move away from 0 and the stop at
    // 0 cannot undo the drag.
    const QPoint from(canvas->width() * 3 / 4, canvas->height() / 2);
    const QPoint to = from - QPoint(canvas->width() / 2, -30);
    press(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton);
    press(canvas, QEvent::MouseMove, to, Qt::LeftButton);
    press(canvas, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

void wheelOut(QWidget *canvas)
{
    const QPoint at(canvas->width() / 2, canvas->height() / 2);
    // An angle of -120 is one notch of a common wheel, turned towards the user; Qt counts in
    // eighths of a degree.
    QWheelEvent event(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &event);
}

}

void TestSimulationStats::viewComesBack_data()
{
    QTest::addColumn<bool>("drag");  // else the wheel
    QTest::addColumn<bool>("rebuild");  // else a double click

    QTest::newRow("dragged, rebuilt") << true << true;
    QTest::newRow("zoomed, rebuilt") << false << true;
    QTest::newRow("dragged, double click") << true << false;
    QTest::newRow("zoomed, double click") << false << false;
}

void TestSimulationStats::viewComesBack()
{
    QFETCH(bool, drag);
    QFETCH(bool, rebuild);

    Panel panel;
    panel.stats.resize(1000, 220);
    panel.stats.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel.stats));
    panel.runUntilSamples(2);
    const SpeedDistributionPlot *spread = panel.spreadPlot();
    // Taken from the panel itself, because Panel's own accessor gives a const plot, whose canvas
    // is const too and could not be sent events.
    QWidget *canvas = panel.stats.spreadPlot()->canvas();
    const QwtInterval startTimes(0.0, SpeedDistributionPlot::StartTime);
    const QwtInterval startSpeeds(0.0, SpeedDistributionPlot::StartSpeed);

    drag ? dragAcross(canvas) : wheelOut(canvas);
    // Both axes must have moved first; otherwise the checks of their return would pass on a view
    // that never changed.
    QVERIFY(spread->axisScaleDiv(QwtPlot::xBottom).interval() != startTimes);
    QVERIFY(spread->axisScaleDiv(QwtPlot::yLeft).interval() != startSpeeds);

    if (rebuild)
        panel.simulation.setParams(startUp);
    else
        QTest::mouseDClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->rect().center());
    QCOMPARE(spread->axisScaleDiv(QwtPlot::xBottom).interval(), startTimes);
    QCOMPARE(spread->axisScaleDiv(QwtPlot::yLeft).interval(), startSpeeds);
    // A double click resets only the view and leaves the two samples, while a rebuild restarts the
    // model and empties the log.
    QCOMPARE(panel.meanLog()->size(), size_t(rebuild ? 0 : 2));
}

void TestSimulationStats::speedLabelsStandApart_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<int>("samples");

    QTest::newRow("100, equal") << 100.0 << 1;
    QTest::newRow("100, spread") << 100.0 << 30;
    QTest::newRow("1 000, equal") << 1000.0 << 1;
    QTest::newRow("10 000, equal") << 10000.0 << 1;
    QTest::newRow("12 345, spread") << 12345.0 << 3;
    QTest::newRow("100 000, spread") << 100000.0 << 3;
    // The end of the row's name is part of the data: the test reads it to decide on hall mode and
    // on the size of the panel.
    QTest::newRow("12 345, spread, in the hall") << 12345.0 << 3;
    QTest::newRow("100 000, spread, in the hall") << 100000.0 << 3;
}

// Each speed label ends at least a few pixels before the next begins, the histogram at its
// width on the page, with the program's locale and its font.
void TestSimulationStats::speedLabelsStandApart()
{
    QFETCH(double, speed);
    QFETCH(int, samples);

    // A default-constructed QLocale is a copy of the default at this moment, so it can be set
    // again at the end.
    const QLocale machine;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const QFont platformFont = QApplication::font();
    installApplicationFont();
    SimulationParams fast = startUp;
    fast.electronSpeed = speed;
    fast.ionDistance = 34.5;
    fast.electronCount = 200;
    Panel panel(fast);
    // Put back as soon as the panel is built, so that a check failing further down, which leaves
    // the function early, does not pass the other font on to the next tests.
    QApplication::setFont(platformFont);
    const bool hall = QString(QTest::currentDataTag()).endsWith("in the hall");
    panel.stats.resize(hall ? 1274 : 1000, hall ? 500 : 220);
    if (hall)
        panel.stats.setHallMode(true, 1024);
    panel.stats.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel.stats));
    panel.runUntilSamples(size_t(samples));
    // The histogram is the last of the child plots. Its width of 350, or 509 in the hall, is
    // checked because the room for the labels, and so the whole test, depends on it.
    QwtPlot *histogram = panel.stats.findChildren<QwtPlot *>().last();
    QCOMPARE(histogram->width(), hall ? 509 : 350);
    QCoreApplication::processEvents();
    const QwtScaleDraw *draw = histogram->axisScaleDraw(QwtPlot::xBottom);
    const QList<double> ticks = histogram->axisScaleDiv(QwtPlot::xBottom).ticks(QwtScaleDiv::MajorTick);
    QVERIFY(ticks.size() >= (hall ? 1 : 2));  // one label of 100 000 where a second has no room
    const QFont font = histogram->axisFont(QwtPlot::xBottom);
    // Starts at the second tick, so an axis with a single label passes without a comparison.
    for (int i = 1; i < ticks.size(); ++i) {
        const QRect left = draw->boundingLabelRect(font, ticks[i - 1]);
        const QRect right = draw->boundingLabelRect(font, ticks[i]);
        // QRect::right() is the last pixel inside the label. With 10 there, the next label may
        // begin at 14 at the earliest, which leaves three free pixels.
        QVERIFY2(left.right() + 3 < right.left(),
                 qPrintable(QString("%1 and %2").arg(draw->label(ticks[i - 1]).text(), draw->label(ticks[i]).text())));
    }
    QLocale::setDefault(machine);
}

void TestSimulationStats::timeAxisEnd_data()
{
    QTest::addColumn<double>("time");
    QTest::addColumn<double>("end");

    // The ends form a ladder of 1, 1.4, 2, 2.5, 3.5, 5 and 7 times a power of ten, never below
    // 100. A time equal to an end still fits on that axis; a time just past it gets the next end.
    QTest::newRow("start") << 0.0 << 100.0;
    QTest::newRow("100") << 100.0 << 100.0;
    QTest::newRow("just past 100") << 100.02 << 140.0;
    QTest::newRow("140") << 140.0 << 140.0;
    QTest::newRow("just past 140") << 140.02 << 200.0;
    QTest::newRow("250") << 250.0 << 250.0;
    QTest::newRow("300") << 300.0 << 350.0;
    QTest::newRow("just past 350") << 350.5 << 500.0;
    QTest::newRow("just past 500") << 500.5 << 700.0;
    QTest::newRow("just past 700") << 700.5 << 1000.0;
    QTest::newRow("999") << 999.0 << 1000.0;
    QTest::newRow("just past 1000") << 1000.5 << 1400.0;
    QTest::newRow("12 345") << 12345.0 << 14000.0;
}

void TestSimulationStats::timeAxisEnd()
{
    QFETCH(double, time);
    QFETCH(double, end);
    // The sweep that follows multiplies by 1.0007 and so tries about 13 000 times. The tightest
    // places are just past 140, 350 and 700, where the next ends are 200, 500 and 1000 and the
    // share starts from exactly 0.7. Below 100 the bound does not hold, because the axis keeps its
    // start length.
    QCOMPARE(SpeedDistributionPlot::timeAxisEnd(time), end);
    // Past the start view the run fills at least 70 % of the axis, wherever it stands.
    for (double t = 100.001; t < 1e6; t *= 1.0007)
        QVERIFY2(t / SpeedDistributionPlot::timeAxisEnd(t) >= 0.7, qPrintable(QString::number(t)));
}

void TestSimulationStats::axesFollowTheRun_data()
{
    QTest::addColumn<bool>("drag");  // else the wheel
    QTest::addColumn<bool>("rebuild");  // else a double click

    QTest::newRow("dragged, double click") << true << false;
    QTest::newRow("zoomed, rebuilt") << false << true;
}

// At the smallest spacing the highest speed passes 300 within the first 100 units: both axes
// grow to keep every sample in view, until a pan or a zoom; a double click or a rebuild
// brings following back.
void TestSimulationStats::axesFollowTheRun()
{
    QFETCH(bool, drag);
    QFETCH(bool, rebuild);

    SimulationParams dense = startUp;
    dense.ionDistance = 34.5;
    dense.electronCount = 300;
    Panel panel(dense);
    panel.stats.resize(1000, 220);
    panel.stats.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel.stats));
    const SpeedDistributionPlot *spread = panel.spreadPlot();
    const auto timeAxis = [spread] { return spread->axisScaleDiv(QwtPlot::xBottom).interval(); };
    const auto speedAxis = [spread] { return spread->axisScaleDiv(QwtPlot::yLeft).interval(); };
    // The rectangle is in data units, where bottom() is the largest y: the highest speed the band
    // has reached so far.
    const auto highest = [&panel] { return panel.rangeLog()->boundingRect().bottom(); };

    panel.runUntilSamples(100);
    // The hundredth sample is taken at about 99.02, just inside the start view.
    QCOMPARE(timeAxis(), QwtInterval(0.0, 100.0));
    QVERIFY(highest() > 300.0);
    // The speed axis ends at the next full hundred: a highest speed of 312 gives 400.
    QCOMPARE(speedAxis(), QwtInterval(0.0, std::ceil(highest() / 100.0) * 100.0));
    // The last of 102 samples lies at about 101, past the end of the axis, so the next step of the
    // time ladder is due.
    panel.runUntilSamples(102);
    QCOMPARE(timeAxis(), QwtInterval(0.0, 140.0));
    QVERIFY(spread->isFollowingRun());

    QWidget *canvas = panel.stats.findChild<SpeedDistributionPlot *>()->canvas();
    drag ? dragAcross(canvas) : wheelOut(canvas);
    QVERIFY(!spread->isFollowingRun());
    const QwtInterval moved = timeAxis();
    panel.runUntilSamples(202);  // past 200
    // The newest sample is at about 201 by now, yet the axis stays where the user left it.
    QCOMPARE(timeAxis(), moved);

    if (rebuild) {
        panel.simulation.setParams(dense);
        QCOMPARE(timeAxis(), QwtInterval(0.0, 100.0));
        QCOMPARE(speedAxis(), QwtInterval(0.0, 300.0));
    } else {
        QTest::mouseDClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->rect().center());
        // Following starts again from the time already reached: for about 201 the ladder gives
        // 250, not the start view.
        QCOMPARE(timeAxis(), QwtInterval(0.0, 250.0));
        QVERIFY(speedAxis().maxValue() >= highest());
    }
    QVERIFY(spread->isFollowingRun());
}

void TestSimulationStats::texts_data()
{
    QTest::addColumn<bool>("histogram");
    QTest::addColumn<int>("axis");  // -1 for the plot's title
    QTest::addColumn<QString>("text");

    QTest::newRow("spread title") << false << -1 << "Зависимость разброса скоростей от времени";
    QTest::newRow("spread time") << false << int(QwtPlot::xBottom) << "Время";
    QTest::newRow("spread speed") << false << int(QwtPlot::yLeft) << "Скорость";
    QTest::newRow("histogram title") << true << -1 << "Распределение скоростей";
    QTest::newRow("histogram speed") << true << int(QwtPlot::xBottom) << "Скорость";
    QTest::newRow("histogram count") << true << int(QwtPlot::yLeft) << "Кол-во";
}

void TestSimulationStats::texts()
{
    QFETCH(bool, histogram);
    QFETCH(int, axis);
    QFETCH(QString, text);

    Panel panel;
    // The two plots are of different classes, so one branch is cast to the common base to give the
    // conditional a type.
    const QwtPlot *plot = histogram ? static_cast<const QwtPlot *>(panel.histogramPlot())
                                    : panel.spreadPlot();
    QCOMPARE((axis < 0 ? plot->title() : plot->axisTitle(axis)).text(), text);
    // The title of a disabled axis would have the right text and still not be seen.
    if (axis >= 0)
        QVERIFY(plot->axisEnabled(axis));
}

// Under the locale the program installs, whatever the machine's: digits grouped by
// a no-break space, a decimal comma.
void TestSimulationStats::numbersReadTheRussianWay_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("label");

    // The escape takes exactly four hex digits, so the text is 10, a no-break space and then 000.
    QTest::newRow("10 000") << 10000.0 << QString("10\u00a0000");
    QTest::newRow("2 500") << 2500.0 << QString("2\u00a0500");
    QTest::newRow("300") << 300.0 << QString("300");
    QTest::newRow("0,5") << 0.5 << QString("0,5");
    QTest::newRow("-50") << -50.0 << QString("-50");
}

void TestSimulationStats::numbersReadTheRussianWay()
{
    QFETCH(double, value);
    QFETCH(QString, label);

    // The programs' own set-up, as their main() makes it, puts the Russian locale in place.
    const QLocale machine;
    const QFont machineFont = QApplication::font();
    // Starting from the C locale makes sure that the Russian labels come from setUpApplication and
    // not from a machine that is Russian already.
    QLocale::setDefault(QLocale::c());
    setUpApplication();
    // Brings back the tests' font, whatever the set-up made of it.
    QApplication::setFont(machineFont);
    Panel panel;
    for (const QwtPlot *plot : {static_cast<const QwtPlot *>(panel.spreadPlot()),
                                static_cast<const QwtPlot *>(panel.histogramPlot())}) {
        // label() formats a value whether or not the axis reaches it, so -50 can be asked of axes
        // that start at 0.
        for (int axis : {QwtPlot::xBottom, QwtPlot::yLeft})
            QCOMPARE(plot->axisScaleDraw(axis)->label(value).text(), label);
    }
    QLocale::setDefault(machine);
}

void TestSimulationStats::fontsFollowThePanelFont_data()
{
    QTest::addColumn<QFont>("font");

    QFont points("DejaVu Sans");
    points.setPointSize(11);
    QFont halfPoint("DejaVu Sans");
    // pointSize() gives 10.5 rounded to 11, and the expected sizes count from there: 13 for the
    // title and 9 for the tick labels.
    halfPoint.setPointSizeF(10.5);
    QFont pixels("DejaVu Sans");
    pixels.setPixelSize(15);

    QTest::newRow("11 pt") << points;
    QTest::newRow("10.5 pt, reported as 11") << halfPoint;
    QTest::newRow("15 px") << pixels;
}

// Title two points larger and bold, axis titles bold, tick labels two points smaller;
// a font in pixels steps by the pixels of two points and never comes out at 1 point.
void TestSimulationStats::fontsFollowThePanelFont()
{
    QFETCH(QFont, font);

    // Declared before stats, so stats is destroyed first and leaves its parent; in the other order
    // page would delete an object that lives on the stack.
    QWidget page;
    page.setFont(font);
    // Qt takes the message handler as a plain function pointer, so the lambda cannot capture and
    // reaches the list only because it is static. Being static, it also has to be cleared for each
    // row.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &, const QString &message) {
            if (type == QtWarningMsg)
                warnings << message;
        });
    // The handler is in place only while the panel is built. A font set in pixels reports a point
    // size of -1; taking two off would ask for -3 points, and Qt's warning about that would end up
    // in the list.
    SimulationStats stats(&page);
    qInstallMessageHandler(previous);
    QCOMPARE(warnings, QStringList());
    const int dpi = stats.logicalDpiY();
    const bool inPixels = font.pointSize() <= 0;
    // A point is 1/72 inch: at 96 dpi two points are 2.67 pixels, rounded to 3, so a font of 15
    // pixels gives a title of 18 and tick labels of 12.
    const int twoPoints = inPixels ? qRound(2.0 * dpi / 72.0) : 2;
    const auto sizeOf = [inPixels](const QFont &f) { return inPixels ? f.pixelSize() : f.pointSize(); };
    const int base = sizeOf(font);

    for (const QwtPlot *plot : stats.findChildren<QwtPlot *>()) {
        const QFont title = plot->title().font();
        QCOMPARE(sizeOf(title), base + twoPoints);
        QVERIFY(title.bold());
        QCOMPARE(title.family(), font.family());
        for (int axis : {QwtPlot::xBottom, QwtPlot::yLeft}) {
            const QFont axisTitle = plot->axisTitle(axis).font();
            QCOMPARE(sizeOf(axisTitle), base);
            QVERIFY(axisTitle.bold());
            const QFont scale = plot->axisFont(axis);
            QCOMPARE(sizeOf(scale), base - twoPoints);
            QVERIFY(!scale.bold());
        }
    }
}

// Pens from solid brushes of their colours; the minor grid stays off.
void TestSimulationStats::look()
{
    Panel panel;
    const SpeedDistributionPlot *spread = panel.spreadPlot();
    const auto *mean = curveTitled(spread, "mean");
    const auto *band = onlyItem<QwtPlotIntervalCurve>(spread, QwtPlotItem::Rtti_PlotIntervalCurve);
    const auto *grid = onlyItem<QwtPlotGrid>(spread, QwtPlotItem::Rtti_PlotGrid);
    const auto *histogram =
        onlyItem<QwtPlotHistogram>(panel.histogramPlot(), QwtPlotItem::Rtti_PlotHistogram);
    QVERIFY(mean && band && grid && histogram);

    // Whole pens are compared, so a change of cap, join or line style fails here as well as one of
    // colour or width.
    const struct { QPen actual; QPen expected; } pens[] = {
        {mean->pen(), QPen(QBrush(QColor(30, 180, 30)), 4)},
        {band->pen(), QPen(QBrush(QColor(30, 30, 255)), 3)},
        {grid->majorPen(), QPen(QBrush(QColor(220, 220, 240)), 2)},
        {grid->minorPen(), QPen(QBrush(QColor(220, 220, 220)), 1, Qt::DotLine)},
    };
    for (const auto &pen : pens)
        QCOMPARE(pen.actual, pen.expected);
    // The fourth number is the alpha: at 150 of 255 the band lets what is drawn beneath it show
    // through.
    QCOMPARE(band->brush(), QBrush(QColor(200, 200, 255, 150)));
    QVERIFY(mean->testRenderHint(QwtPlotItem::RenderAntialiased));
    QVERIFY(band->testRenderHint(QwtPlotItem::RenderAntialiased));
    QVERIFY(grid->xEnabled() && grid->yEnabled());
    QVERIFY(!grid->xMinEnabled() && !grid->yMinEnabled());
    QCOMPARE(histogram->brush(), QBrush(QColor(50, 100, 255)));
    QCOMPARE(histogram->style(), QwtPlotHistogram::Columns);
    QCOMPARE(spread->canvas()->palette().color(QPalette::Window), QColor(Qt::white));

    const SpeedDistributionHistogram *histogramPlot = panel.histogramPlot();
    // Equal minimum and maximum fix the width, so the layout gives any further room to the spread
    // plot.
    QCOMPARE(histogramPlot->minimumWidth(), 350);
    QCOMPARE(histogramPlot->maximumWidth(), 350);
}

// Off at the start; on, the measured rms speed, a dashed mean and a dotted rms line that
// follow the estimate of the current record, and a legend naming the four; for a record
// outside the estimates' range the legend's note in place of the estimates.
void TestSimulationStats::theoryLinesOnRequest()
{
    Panel panel;
    SpeedDistributionPlot *spread = panel.stats.findChild<SpeedDistributionPlot *>();
    QwtPlotCurve *mean = curveTitled(spread, "mean estimate");
    QwtPlotCurve *rms = curveTitled(spread, "rms estimate");
    QwtPlotCurve *measuredRms = curveTitled(spread, "rms");
    QVERIFY(mean && rms && measuredRms);
    QAction *action = spread->theoryAction();
    QCOMPARE(action->text(), QStringLiteral("Показать оценку теории"));
    QVERIFY(action->isCheckable() && !action->isChecked());
    QVERIFY(!mean->isVisible() && !rms->isVisible() && !measuredRms->isVisible());
    QCOMPARE(spread->legendNames(), QStringList());
    QCOMPARE(mean->pen().style(), Qt::DashLine);
    QCOMPARE(rms->pen().style(), Qt::DotLine);

    panel.runUntilSamples(3);
    action->setChecked(true);
    QVERIFY(mean->isVisible() && rms->isVisible() && measuredRms->isVisible());
    const QStringList four{"средняя скорость", "оценка средней", "среднеквадратичная", "оценка среднеквадратичной"};
    QCOMPARE(spread->legendNames(), four);
    QCOMPARE(measuredRms->dataSize(), size_t(3));
    // Each row visited replaces the one before, so what remains is the last of the history, to be
    // compared with the third point of the curve.
    SampleRow last{};
    panel.stats.sampleHistory().forEach([&last](const SampleRow &row) { last = row; });
    QCOMPARE(measuredRms->sample(2), QPointF(last.time, last.rms));

    SimulationParams sparse = startUp;
    sparse.ionDistance = 94.5;
    panel.simulation.setParams(sparse);
    // Calculated from the same parameters as the model but outside the plot, as the reference for
    // both estimate curves.
    const HeatingEstimate estimate(sparse, KickRule::Amplitude);
    QVERIFY(estimate.applies());
    spread->replot();
    // The restart empties the measured curve, while the estimates keep their points: they depend
    // on the parameters and not on samples.
    QCOMPARE(measuredRms->dataSize(), size_t(0));
    QVERIFY(mean->dataSize() > 100);
    for (size_t i = 0; i < mean->dataSize(); i += 50) {
        const QPointF point = mean->sample(i);
        QVERIFY(point.x() >= 0.0 && point.x() <= 100.0);
        QCOMPARE(point.y(), estimate.meanSpeedAt(point.x()));
        QCOMPARE(rms->sample(i).y(), estimate.rmsSpeedAt(point.x()));
        // A root mean square is never below the mean of the same values.
        QVERIFY(rms->sample(i).y() >= point.y());
    }
    // The last point lies at the end of the start view. The first 100 is the starting speed, the
    // second the time: the mean estimate rises in a straight line by meanRate() per unit.
    QCOMPARE(mean->sample(mean->dataSize() - 1).y(), 100.0 + 100.0 * estimate.meanRate());

    SimulationParams densest = startUp;
    densest.ionDistance = 34.5;
    densest.ionColumns = 24;
    densest.ionRows = 20;
    panel.simulation.setParams(densest);
    // Only the two estimates go. The rms is measured and stays valid for every record, so it stays
    // in view while the legend puts one note in place of both estimates.
    QVERIFY(!mean->isVisible() && !rms->isVisible() && measuredRms->isVisible());
    QCOMPARE(spread->legendNames(),
             (QStringList{"средняя скорость", "среднеквадратичная", "оценка вне области применимости"}));
    // Back in range, the estimates return by themselves; the action stayed checked all the while.
    panel.simulation.setParams(startUp);
    QCOMPARE(spread->legendNames(), four);

    action->setChecked(false);
    QVERIFY(!mean->isVisible() && !rms->isVisible() && !measuredRms->isVisible());
    QCOMPARE(spread->legendNames(), QStringList());
}

void TestSimulationStats::longLogDrawsAsItsExactSamples_data()
{
    QTest::addColumn<QwtInterval>("times");
    QTest::addColumn<bool>("pixelForPixel");

    // In these first three rows the view is at most 100 units wide, with about one sample a unit,
    // so a sample covers several pixels and the exact shape of the lines can be compared.
    QTest::newRow("start view") << QwtInterval(0.0, 100.0) << true;
    QTest::newRow("panned to the newest") << QwtInterval(19950.0, 20050.0) << true;
    QTest::newRow("panned between") << QwtInterval(9000.5, 9030.5) << true;
    // More than four samples a pixel column: each column's lowest and highest are drawn.
    QTest::newRow("zoomed out to 5000") << QwtInterval(5000.0, 10000.0) << false;
    QTest::newRow("zoomed out to a half") << QwtInterval(5000.0, 15000.0) << false;
    QTest::newRow("zoomed out to all") << QwtInterval(-100.0, 20100.0) << false;
}

// Twenty thousand samples, most of them packed: the plot shows exactly what it shows
// when its curves are fed the samples as they were appended; zoomed far out, where a
// pixel column holds many samples, every column shows the mean's line and the band's
// edges over the same rows within a few pixels.
void TestSimulationStats::longLogDrawsAsItsExactSamples()
{
    QFETCH(QwtInterval, times);
    QFETCH(bool, pixelForPixel);

    SpeedDistributionPlot plot;
    auto *mean = curveTitled(&plot, "mean");
    auto *band = onlyItem<QwtPlotIntervalCurve>(&plot, QwtPlotItem::Rtti_PlotIntervalCurve);
    // The casts give null for any other kind of series, so the test stops here if the curves do
    // not draw from the packed logs it is about.
    auto *meanLog = dynamic_cast<PointLogSeries *>(mean->data());
    auto *bandLog = dynamic_cast<IntervalLogSeries *>(band->data());
    QVERIFY(meanLog && bandLog);

    QVector<QPointF> points;
    QVector<QwtIntervalSample> intervals;
    // Time grows by sixty additions of 1/60 per sample, as in a real run, so the packed log has to
    // cope with the same small rounding errors rather than with even spacing.
    double t = 1.0 / 60.0;
    for (int i = 0; i < 20000; ++i) {
        // The sines make neighbouring samples differ, so that a dropped or shifted one shows in
        // the picture. At the end, near 20 000, this reaches about 20 * 141.4 * 1.3 = 3677 and the
        // band's top 100 + 1.5 * 3677 = 5615, still under the 6000 of the widest speed axis below.
        const double spread = 20.0 * std::sqrt(t) * (1.0 + 0.3 * std::sin(0.37 * i));
        points.append(QPointF(t, 100.0 + 0.1 * t + 7.0 * std::sin(0.11 * i)));
        intervals.append(QwtIntervalSample(t, std::max(0.0, 100.0 - spread), 100.0 + 1.5 * spread));
        meanLog->append(points.last());
        bandLog->append(intervals.last());
        for (int step = 0; step < 60; ++step)
            t += 1.0 / 60.0;
    }
    plot.setAxisScale(QwtPlot::xBottom, times.minValue(), times.maxValue());
    // Zoomed far out, the speed axis too shows every sample, the lines clear of its ends.
    if (pixelForPixel)
        plot.setAxisScale(QwtPlot::yLeft, 0.0, 300.0 + times.maxValue() / 50.0);
    else
        plot.setAxisScale(QwtPlot::yLeft, -200.0, 6000.0);
    // setAxisScale only notes the wanted range; this call builds the scale from it, which the
    // renderer then uses.
    plot.updateAxes();

    const auto render = [&plot]() {
        // Drawn off screen at a fixed size, so the plot need not be shown and both pictures have
        // the same pixel columns.
        QImage image(900, 260, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QwtPlotRenderer().renderTo(&plot, image);
        return image;
    };
    const QImage packed = render();
    // The curve takes over the new series and deletes the old one, so meanLog, and bandLog after
    // the next line, must not be used from here on. The packed picture has to be taken before.
    mean->setData(new QwtPointSeriesData(points));
    band->setData(new QwtIntervalSeriesData(intervals));
    const QImage exact = render();
    if (pixelForPixel) {
        // Where the whole log is in view, the single precision of the packed values may
        // shade an antialiased edge pixel by one level. At the canvas's right edge, where the
        // picture ends, Qt clips a line through thousands of points beyond it a shade
        // differently from one through the single sample beyond it: the last columns are
        // left out.
        const int edge = 4;
        QVERIFY(largestDifference(packed.copy(0, 0, packed.width() - edge, packed.height()),
                                  exact.copy(0, 0, exact.width() - edge, exact.height())) <= 1);
        return;
    }
    // The columns inside the canvas, clear of its edges, where both lines are clipped. Qt
    // strokes a line through thousands of points a little differently from one through a
    // few, where it turns sharply: a few columns may differ by more than a few rows.
    const int left = 80;
    const int right = exact.width() - 30;
    for (const QColor &colour : {mean->pen().color(), band->pen().color()}) {
        int differing = 0;
        for (int x = left; x < right; ++x) {
            const QPair<int, int> drawn = rowsOfColour(packed, x, colour);
            const QPair<int, int> expected = rowsOfColour(exact, x, colour);
            // A line missing on one side only is a failure in any column, with no allowance: -1
            // stands for a colour not found, and the row comparison below is meant for columns
            // where both show it.
            QVERIFY2((drawn.first < 0) == (expected.first < 0),
                     qPrintable(QString("%1 in column %2: rows %3 to %4 instead of %5 to %6")
                                    .arg(colour.name()).arg(x).arg(drawn.first).arg(drawn.second)
                                    .arg(expected.first).arg(expected.second)));
            const int tolerance = 3;
            if (std::abs(drawn.first - expected.first) > tolerance
                || std::abs(drawn.second - expected.second) > tolerance)
                ++differing;
        }
        // From 80 to 870 there are 790 columns, so up to 39 of them, one in twenty, may differ by
        // more than the tolerance.
        QVERIFY2(differing <= (right - left) / 20,
                 qPrintable(QString("%1: %2 columns differ").arg(colour.name()).arg(differing)));
    }
}

void TestSimulationStats::canvasKeepsItsPlace_data()
{
    QTest::addColumn<bool>("histogram");
    QTest::addColumn<bool>("hall");

    QTest::newRow("band plot") << false << false;
    QTest::newRow("histogram") << true << false;
    QTest::newRow("band plot in the hall") << false << true;
    QTest::newRow("histogram in the hall") << true << true;
}

// Labels of one digit to five ("10 000") on both axes leave the canvas where it was.
void TestSimulationStats::canvasKeepsItsPlace()
{
    QFETCH(bool, histogram);
    QFETCH(bool, hall);

    Panel panel;
    panel.stats.resize(1000, 300);
    if (hall)
        panel.stats.setHallMode(true, 768);
    panel.stats.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel.stats));
    QwtPlot *plot = histogram ? static_cast<QwtPlot *>(panel.stats.histogramPlot()) : panel.stats.spreadPlot();
    QRect canvas;
    for (double end : {5.0, 100.0, 1400.0, 10000.0}) {
        plot->setAxisScale(QwtPlot::xBottom, 0.0, end);
        plot->setAxisScale(QwtPlot::yLeft, 0.0, end);
        plot->replot();
        // A new layout is requested through the event queue, so the canvas has its final place
        // only after this.
        QCoreApplication::processEvents();
        // The first range only records the place; the wider labels of the ranges that follow are
        // compared with it.
        if (canvas.isNull())
            canvas = plot->canvas()->geometry();
        QCOMPARE(plot->canvas()->geometry(), canvas);
    }
}

void TestSimulationStats::navigationStaysAtPositiveTimesAndSpeeds_data()
{
    QTest::addColumn<QPoint>("drag");  // of the canvas, pixels; none: the wheel
    QTest::addColumn<int>("wheel");   // degrees times 8, up positive

    QTest::newRow("dragged right and up") << QPoint(300, -100) << 0;
    QTest::newRow("dragged right") << QPoint(300, 0) << 0;
    QTest::newRow("wheel down") << QPoint() << -120;
    QTest::newRow("wheel down three times") << QPoint() << -360;
}

// No pan or zoom shows negative times or speeds: an axis taken below 0 moves back to start
// there, as wide as it was made.
void TestSimulationStats::navigationStaysAtPositiveTimesAndSpeeds()
{
    QFETCH(QPoint, drag);
    QFETCH(int, wheel);

    Panel panel;
    panel.stats.resize(1000, 300);
    panel.stats.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel.stats));
    panel.runUntilSamples(2);
    SpeedDistributionPlot *spread = panel.stats.spreadPlot();
    QWidget *canvas = spread->canvas();
    // A wheel value of 0 marks the rows that drag.
    if (wheel == 0) {
        const QPoint from = canvas->rect().center();
        press(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton);
        press(canvas, QEvent::MouseMove, from + drag, Qt::LeftButton);
        press(canvas, QEvent::MouseButtonRelease, from + drag, Qt::NoButton);
    } else {
        const QPoint at = canvas->rect().center();
        // The whole angle comes in one event, so -360 tests three notches taken at once.
        QWheelEvent event(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, wheel), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &event);
    }
    const QwtInterval times = spread->axisScaleDiv(QwtPlot::xBottom).interval();
    const QwtInterval speeds = spread->axisScaleDiv(QwtPlot::yLeft).interval();
    QCOMPARE(times.minValue(), 0.0);
    // A drag keeps the width of the axis and the wheel turned down widens it, so an axis moved
    // back to 0 cannot end before the start view does.
    QVERIFY(times.maxValue() >= SpeedDistributionPlot::StartTime);
    QVERIFY(speeds.minValue() >= 0.0);
    // Dragging up shows lower speeds. The view starts at 0, so such a drag always runs into the
    // stop and must come to rest exactly on it; the other rows only must not pass below.
    if (drag.y() < 0)
        QCOMPARE(speeds.minValue(), 0.0);
    // A move that was pushed back to 0 still counts as the user's and ends the following.
    QVERIFY(!spread->isFollowingRun());
}

void TestSimulationStats::heldRange_data()
{
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<double>("heldLower");
    QTest::addColumn<double>("heldUpper");

    // Held first at 87.5 to 132.5: data from 95 to 125, widened by a quarter of 30 each side.
    QTest::newRow("inside, most of it") << 92.0 << 128.0 << false << 87.5 << 132.5;
    // The held range is 45 wide, and data 22.5 wide fill exactly half of it, which is still enough
    // to stay.
    QTest::newRow("inside, half of it") << 100.0 << 122.5 << false << 87.5 << 132.5;
    // At 22 the data fill less than half, so the range is made anew: a quarter of 22 is 5.5, which
    // gives 94.5 to 127.5.
    QTest::newRow("inside, under half") << 100.0 << 122.0 << true << 94.5 << 127.5;
    QTest::newRow("out at the top") << 95.0 << 133.0 << true << 85.5 << 142.5;
    QTest::newRow("out at the bottom") << 87.0 << 125.0 << true << 77.5 << 134.5;
    // A quarter of 124 is 31, so the lower end would be -30 and is cut to 0; the upper end keeps
    // its full margin, 125 + 31 = 156.
    QTest::newRow("never below 0") << 1.0 << 125.0 << true << 0.0 << 156.0;
}

void TestSimulationStats::heldRange()
{
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(bool, moves);
    QFETCH(double, heldLower);
    QFETCH(double, heldUpper);

    HeldRange range;
    QVERIFY(!range.isSet());
    // fit() tells whether the range moved. The first call has nothing to keep, so it sets the
    // range and counts as a move.
    QVERIFY(range.fit(95.0, 125.0));
    QCOMPARE(range.lower(), 87.5);
    QCOMPARE(range.upper(), 132.5);
    QCOMPARE(range.fit(lower, upper), moves);
    QCOMPARE(range.lower(), heldLower);
    QCOMPARE(range.upper(), heldUpper);
}

// Over a run the histogram's axes change at a few samples only, not at every one.
void TestSimulationStats::histogramRangeHolds()
{
    Panel panel;
    panel.stats.resize(1000, 300);
    panel.stats.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel.stats));
    const SpeedDistributionHistogram *histogram = panel.histogramPlot();
    int changes = 0;
    QwtInterval speeds = histogram->axisScaleDiv(QwtPlot::xBottom).interval();
    QwtInterval counts = histogram->axisScaleDiv(QwtPlot::yLeft).interval();
    // The count is a total, so each round adds a single sample and no change of the axes between
    // two samples goes unseen.
    for (size_t samples = 1; samples <= 100; ++samples) {
        panel.runUntilSamples(samples);
        const QRectF data = panel.histogram()->boundingRect();
        const QwtInterval nowSpeeds = histogram->axisScaleDiv(QwtPlot::xBottom).interval();
        const QwtInterval nowCounts = histogram->axisScaleDiv(QwtPlot::yLeft).interval();
        QVERIFY(nowSpeeds.minValue() <= data.left() && nowSpeeds.maxValue() >= data.right());
        QVERIFY(nowCounts.maxValue() >= data.bottom());
        // Each comparison adds 0 or 1, so axes that moved at every sample would come to 200 over
        // the run; 30 are allowed.
        changes += (nowSpeeds != speeds) + (nowCounts != counts);
        speeds = nowSpeeds;
        counts = nowCounts;
    }
    QVERIFY2(changes <= 30, qPrintable(QString::number(changes)));
}

void TestSimulationStats::hallMode_data()
{
    QTest::addColumn<int>("screenHeight");
    QTest::addColumn<int>("digits");  // pixels tall

    // 2.5 % of 768 is 19.2 and of 1024 is 25.6, each rounded up to whole pixels.
    QTest::newRow("768 rows") << 768 << 20;
    QTest::newRow("1024 rows") << 1024 << 26;
}

// In the hall the digits of every tick label and every title of both plots are at least 2.5 %
// of the screen's height tall, the band's curves twice as wide; back on the desk all is as it
// was.
void TestSimulationStats::hallMode()
{
    QFETCH(int, screenHeight);
    QFETCH(int, digits);

    Panel panel;
    panel.stats.resize(1000, 300);
    // Puts fonts, tick limits and the width of the mean's pen into one list, so that a single
    // comparison shows whether leaving hall mode restores them.
    const auto look = [&panel] {
        QStringList fonts;
        for (const QwtPlot *plot : panel.stats.findChildren<QwtPlot *>()) {
            fonts << plot->title().font().toString();
            for (int axis : {QwtPlot::xBottom, QwtPlot::yLeft})
                fonts << plot->axisFont(axis).toString() << plot->axisTitle(axis).font().toString()
                      << QString::number(plot->axisMaxMajor(axis));
        }
        fonts << QString::number(curveTitled(panel.spreadPlot(), "mean")->pen().widthF());
        return fonts;
    };
    const auto digitHeight = [](const QFont &font) {
        // The tight rectangle measures the digits as drawn, without the room a line of text keeps
        // above and below, so it is the height that a viewer sees.
        return QFontMetrics(font).tightBoundingRect("0123456789").height();
    };
    const QStringList desk = look();
    panel.stats.setHallMode(true, screenHeight);
    QVERIFY(panel.stats.isHallMode());
    for (const QwtPlot *plot : panel.stats.findChildren<QwtPlot *>()) {
        QVERIFY(digitHeight(plot->title().font()) >= digits);
        QVERIFY(plot->title().font().bold());
        for (int axis : {QwtPlot::xBottom, QwtPlot::yLeft}) {
            QVERIFY(digitHeight(plot->axisFont(axis)) >= digits);
            // Tick labels have an upper bound too, one pixel above the least height, since larger
            // ones would take room from the canvas; titles have only the lower one.
            QVERIFY(digitHeight(plot->axisFont(axis)) <= digits + 1);
            QVERIFY(digitHeight(plot->axisTitle(axis).font()) >= digits);
        }
    }
    // Twice the 4 that the pen has on the desk.
    QCOMPARE(curveTitled(panel.spreadPlot(), "mean")->pen().widthF(), 8.0);
    QVERIFY(panel.stats.histogramPlot()->width() > SpeedDistributionHistogram::PanelWidth);
    panel.stats.setHallMode(false, screenHeight);
    QCOMPARE(look(), desk);
    QCOMPARE(panel.stats.histogramPlot()->width(), SpeedDistributionHistogram::PanelWidth);
}

// Creates the QApplication that widgets need and runs the slots. The class with Q_OBJECT is
// defined in this source file, so its moc output has to be included after it.
QTEST_MAIN(TestSimulationStats)
#include "tst_simulationstats.moc"
