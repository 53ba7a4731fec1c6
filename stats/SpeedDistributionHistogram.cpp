#include "SpeedDistributionHistogram.h"

#include <algorithm>
#include <cmath>

#include <qwt_plot_histogram.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_widget.h>

#include "CountScaleEngine.h"
#include "HistogramDataSet.h"
#include "PlotFonts.h"
#include "SpeedSample.h"

namespace {

constexpr int DeskCountLabels = 8;  // Qwt's own number
constexpr int HallCountLabels = 4;

} // namespace

SpeedDistributionHistogram::SpeedDistributionHistogram(QWidget *parent)
    : QwtPlot(parent)
{
    setUpAxes();
    attachHistogram();
    clear();
    canvas()->setPalette(QPalette(Qt::white));
}

void SpeedDistributionHistogram::setUpAxes()
{
    const PlotFonts fonts(this);
    fonts.setTitle(this, tr("Распределение скоростей"));
    fonts.labelAxis(this, xBottom, tr("Скорость"));
    fonts.labelAxis(this, yLeft, tr("Кол-во"));
    setAxisScaleEngine(yLeft, new CountScaleEngine);
    fonts.keepCanvasInPlace(this);
    // Qwt lays the title over the canvas alone where exactly one of the y axes is on; with an
    // empty right axis it goes over the whole width.
    enableAxis(yRight);
    for (auto component : {QwtAbstractScaleDraw::Backbone, QwtAbstractScaleDraw::Ticks, QwtAbstractScaleDraw::Labels})
        axisScaleDraw(yRight)->enableComponent(component, false);
    axisWidget(yRight)->setMargin(0);
}

void SpeedDistributionHistogram::attachHistogram()
{
    histogram = new QwtPlotHistogram(QString());
    histogram->attach(this);
    histogram->setStyle(QwtPlotHistogram::Columns);
    histogram->setBrush(QBrush(QColor(50, 100, 255), Qt::SolidPattern));
    // The histogram item takes ownership of the data set; the pointer kept here is for refilling
    // it.
    histogramData = new HistogramDataSet;
    histogram->setData(histogramData);
}

void SpeedDistributionHistogram::showSample(const SpeedSample &sample)
{
    histogramData->setRange(sample.binsLower(), sample.binsUpper());
    for (int i = 0; i < SpeedSample::BinCount; ++i)
        histogramData->setCount(i, sample.counts()[size_t(i)]);
    holdAxes();
}

void SpeedDistributionHistogram::clear()
{
    histogramData->clear();
    speeds.clear();
    counts.clear();
    showRange(yLeft, 0.0, 0.0);
    fitShownSpeedLabels();
}

void SpeedDistributionHistogram::setHallMode(bool hall, int screenHeight)
{
    (hall ? PlotFonts::forHall(this, screenHeight) : PlotFonts(this)).restyle(this);
    // Fewer count labels of the larger digits, so that they stand apart; the speed labels
    // are fitted to the width.
    setAxisMaxMajor(yLeft, hall ? HallCountLabels : DeskCountLabels);
    fitShownSpeedLabels();
    showRange(yLeft, 0.0, counts.isSet() ? counts.upper() : 0.0);
}

void SpeedDistributionHistogram::resizeEvent(QResizeEvent *event)
{
    QwtPlot::resizeEvent(event);
    fitShownSpeedLabels();
}

void SpeedDistributionHistogram::fitShownSpeedLabels()
{
    const QRectF data = histogramData->boundingRect();
    if (speeds.isSet())
        fitSpeedLabels(speeds.lower(), speeds.upper());
    else
        fitSpeedLabels(data.left(), data.right());
}

// Each axis over its held range, rounded out to the axis' steps; the speed labels refitted
// where the speeds' range moved.
void SpeedDistributionHistogram::holdAxes()
{
    const QRectF data = histogramData->boundingRect();
    const bool speedsMoved = speeds.fit(data.left(), data.right());
    counts.fit(0.0, data.bottom());
    showRange(yLeft, 0.0, counts.upper());
    if (speedsMoved)
        fitSpeedLabels(speeds.lower(), speeds.upper());
}

void SpeedDistributionHistogram::showRange(int axis, double lower, double upper)
{
    double step = 0.0;
    axisScaleEngine(axis)->autoScale(axisMaxMajor(axis), lower, upper, step);
    setAxisScale(axis, lower, upper, step);
}

// The axis over lower to upper with the most labels, up to Qwt's usual 8, that stand at least
// a quarter of a label apart over the width left beside the count axis; where not even two
// do, with a longer round step.
void SpeedDistributionHistogram::fitSpeedLabels(double lower, double upper)
{
    constexpr int MostLabels = 8;
    const QwtScaleEngine *engine = axisScaleEngine(xBottom);
    const QwtScaleDraw *draw = axisScaleDraw(xBottom);
    const QFont font = axisFont(xBottom);
    // Beside the count axis, less the room kept beyond the last label.
    int startBorder = 0;
    int endBorder = 0;
    axisWidget(xBottom)->getMinBorderDist(startBorder, endBorder);
    const double room = contentsRect().width() - axisWidget(yLeft)->sizeHint().width() - endBorder;
    const auto standApart = [&](double step, double span, const QList<double> &ticks) {
        double widest = 0.0;
        for (double tick : ticks)
            widest = std::max(widest, draw->labelSize(font, tick).width());
        return ticks.size() < 2 || step * room / span >= 1.25 * widest;
    };
    for (int labels = MostLabels; labels > 1; --labels) {
        double from = lower;
        double to = upper;
        double step = 0.0;
        engine->autoScale(labels, from, to, step);
        const QwtScaleDiv division = engine->divideScale(from, to, labels, axisMaxMinor(xBottom), step);
        if (standApart(step, to - from, division.ticks(QwtScaleDiv::MajorTick))) {
            setAxisMaxMajor(xBottom, labels);
            showRange(xBottom, lower, upper);
            return;
        }
    }
    // Wide labels in little room (the hall's digits, speeds of ten thousands): the smallest
    // round step, 1, 2 or 5 times a power of ten, that leaves the labels apart, over the held
    // range as it is.
    const double span = upper - lower;
    for (double power = std::pow(10.0, std::floor(std::log10(span / MostLabels))); power < 1e300; power *= 10.0) {
        for (double mantissa : {1.0, 2.0, 5.0}) {
            const double step = mantissa * power;
            QList<double> ticks;
            for (double tick = std::ceil(lower / step) * step; tick <= upper; tick += step)
                ticks.append(tick);
            if (!ticks.isEmpty() && standApart(step, span, ticks)) {
                setAxisScale(xBottom, lower, upper, step);
                return;
            }
        }
    }
}
