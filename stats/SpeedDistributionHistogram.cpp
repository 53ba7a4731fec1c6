#include "SpeedDistributionHistogram.h"

#include <qwt_plot_histogram.h>
#include <qwt_text.h>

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
    const PlotFonts fonts(font());

    QwtText title(tr("Распределение скоростей"));
    title.setFont(fonts.title);
    setTitle(title);

    QwtText speedTitle(tr("Скорость"));
    speedTitle.setFont(fonts.axisTitle);
    setAxisTitle(xBottom, speedTitle);
    setAxisFont(xBottom, fonts.scale);

    QwtText countTitle(tr("Кол-во"));
    countTitle.setFont(fonts.axisTitle);
    setAxisTitle(yLeft, countTitle);
    setAxisFont(yLeft, fonts.scale);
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
