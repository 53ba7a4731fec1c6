#ifndef SPEEDDISTRIBUTIONHISTOGRAM_H
#define SPEEDDISTRIBUTIONHISTOGRAM_H

#include <qwt_plot.h>

class QwtPlotHistogram;
class HistogramDataSet;

// The current electron speeds counted in 30 columns; both axes follow the data. The title
// spans the whole width, so that it keeps its lines however wide the count axis grows, and
// the speed axis has no more labels than fit side by side.
class SpeedDistributionHistogram : public QwtPlot
{
    Q_OBJECT

public:
    explicit SpeedDistributionHistogram(QWidget *parent = nullptr);

private:
    friend class SimulationStats;  // refills the counts

    void setUpAxes();
    void attachHistogram();
    // Call after a change of the speeds' range; takes effect at the next replot.
    void fitSpeedLabels();

    QwtPlotHistogram *histogram = nullptr;
    HistogramDataSet *histogramData = nullptr;
};

#endif // SPEEDDISTRIBUTIONHISTOGRAM_H
