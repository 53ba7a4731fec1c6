#include "SpeedDistributionHistogram.h"

#include <qwt_plot_histogram.h>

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
}

void SpeedDistributionHistogram::attachHistogram()
{
    histogram = new QwtPlotHistogram(QString());
    histogram->attach(this);
    histogram->setStyle(QwtPlotHistogram::Columns);
    histogram->setBrush(QBrush(QColor(50, 100, 255), Qt::SolidPattern));
    histogramData = new HistogramDataSet;
    histogram->setData(histogramData);
}

void SpeedDistributionHistogram::showSample(const SpeedSample &sample)
{
    histogramData->setRange(sample.binsLower(), sample.binsUpper());
    for (int i = 0; i < SpeedSample::BinCount; ++i)
        histogramData->setCount(i, sample.counts()[size_t(i)]);
}

void SpeedDistributionHistogram::clear()
{
    histogramData->clear();
}
