#include "SpeedDistributionHistogram.h"

#include <qwt_plot_histogram.h>

#include "CountScaleEngine.h"
#include "HistogramDataSet.h"
#include "PlotFonts.h"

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
