#ifndef SPEEDDISTRIBUTIONHISTOGRAM_H
#define SPEEDDISTRIBUTIONHISTOGRAM_H

#include <qwt_plot.h>

class QwtPlotHistogram;
class HistogramDataSet;
class SpeedSample;

// The current electron speeds counted in the sample's bins; both axes follow the data. The
// title spans the whole width, so that it keeps its lines however wide the count axis grows,
// and the speed axis has no more labels than fit side by side.
class SpeedDistributionHistogram : public QwtPlot
{
    Q_OBJECT

public:
    // Its width in the statistics panel and in the batch command's pictures, pixels.
    static constexpr int PanelWidth = 350;

    explicit SpeedDistributionHistogram(QWidget *parent = nullptr);

    // The sample's counts over its bins; they show at the next replot.
    void showSample(const SpeedSample &sample);
    // No counts, over the empty range the histogram starts with.
    void clear();

private:
    void setUpAxes();
    void attachHistogram();
    // After a change of the speeds' range; takes effect at the next replot.
    void fitSpeedLabels();

    QwtPlotHistogram *histogram = nullptr;
    HistogramDataSet *histogramData = nullptr;
};

#endif // SPEEDDISTRIBUTIONHISTOGRAM_H
