/*
 * Shows one sample's speed counts as columns and keeps the labels of the speed axis from running
 * into each other. Showing or clearing a sample changes a data set that the histogram item already
 * holds, then works out anew how many labels the new range allows. Neither repaints; the caller
 * replots.
 */
#include "SpeedDistributionHistogram.h"

#include <algorithm>

#include <qwt_plot_histogram.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_widget.h>

#include "CountScaleEngine.h"
#include "HistogramDataSet.h"
#include "PlotFonts.h"
#include "SpeedSample.h"

SpeedDistributionHistogram::SpeedDistributionHistogram(QWidget *parent)
    : QwtPlot(parent)
{
    setUpAxes();
    attachHistogram();
    canvas()->setPalette(QPalette(Qt::white));
}

void SpeedDistributionHistogram::setUpAxes()
{
    const PlotFonts fonts(this);
    fonts.setTitle(this, tr("Распределение скоростей"));
    fonts.labelAxis(this, xBottom, tr("Скорость"));
    fonts.labelAxis(this, yLeft, tr("Кол-во"));
    setAxisScaleEngine(yLeft, new CountScaleEngine);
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
    fitSpeedLabels();
}

void SpeedDistributionHistogram::clear()
{
    histogramData->clear();
    fitSpeedLabels();
}

// The most labels, up to Qwt's usual 8, that stand at least a quarter of a label apart over
// the width left beside the count axis.
void SpeedDistributionHistogram::fitSpeedLabels()
{
    constexpr int MostLabels = 8;
    const QRectF data = histogramData->boundingRect();
    const QwtScaleEngine *engine = axisScaleEngine(xBottom);
    const QwtScaleDraw *draw = axisScaleDraw(xBottom);
    const QFont font = axisFont(xBottom);
    const double room = contentsRect().width() - axisWidget(yLeft)->sizeHint().width();
    int labels = MostLabels;
    for (; labels > 1; --labels) {
        // autoScale() changes its arguments in place, so each round starts again from the data's
        // own range.
        double lower = data.left();
        double upper = data.right();
        double step = 0.0;
        engine->autoScale(labels, lower, upper, step);
        const QwtScaleDiv division = engine->divideScale(lower, upper, labels, axisMaxMinor(xBottom), step);
        double widest = 0.0;
        for (double tick : division.ticks(QwtScaleDiv::MajorTick))
            widest = std::max(widest, draw->labelSize(font, tick).width());
        // The left side is the distance between two labels in pixels. With a step of 50 over 0 to
        // 300 and 240 pixels of room it is 40, enough for labels up to 32 wide.
        if (step * room / (upper - lower) >= 1.25 * widest)
            break;
    }
    // One label is accepted without a test, so the loop ends with at least that many however
    // narrow the plot is.
    setAxisMaxMajor(xBottom, labels);
}
