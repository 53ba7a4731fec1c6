#ifndef SPEEDDISTRIBUTIONHISTOGRAM_H
#define SPEEDDISTRIBUTIONHISTOGRAM_H

#include <qwt_plot.h>

#include "HeldRange.h"

class QwtPlotHistogram;
class HistogramDataSet;
class SpeedSample;

// The current electron speeds counted in the sample's bins. Both axes follow the data, but
// hold their range while the data stay inside it and span at least half of it. The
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
    // Projection size: fonts sized by the screen's height in pixels; or back to the desk's look.
    void setHallMode(bool hall, int screenHeight);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setUpAxes();
    void attachHistogram();
    // After a change of the speeds' range or of the width; takes effect at the next replot.
    void fitSpeedLabels(double lower, double upper);
    // Over the held range, or the empty one before the first sample.
    void fitShownSpeedLabels();
    void holdAxes();
    // The axis over lower to upper, rounded out to its steps.
    void showRange(int axis, double lower, double upper);

    QwtPlotHistogram *histogram = nullptr;
    HistogramDataSet *histogramData = nullptr;
    HeldRange speeds;
    HeldRange counts;
};

#endif // SPEEDDISTRIBUTIONHISTOGRAM_H
