#ifndef SPEEDDISTRIBUTIONHISTOGRAM_H
#define SPEEDDISTRIBUTIONHISTOGRAM_H

#include <qwt_plot.h>

class QwtPlotHistogram;
class HistogramDataSet;

// The current electron speeds counted in 30 columns; both axes follow the data.
class SpeedDistributionHistogram : public QwtPlot
{
    Q_OBJECT

public:
    explicit SpeedDistributionHistogram(QWidget *parent = nullptr);

private:
    friend class SimulationStats;  // refills the counts

    void setUpAxes();
    void attachHistogram();

    QwtPlotHistogram *histogram = nullptr;
    HistogramDataSet *histogramData = nullptr;
};

#endif // SPEEDDISTRIBUTIONHISTOGRAM_H
