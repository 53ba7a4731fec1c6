#ifndef SPEEDDISTRIBUTIONPLOT_H
#define SPEEDDISTRIBUTIONPLOT_H

#include <qwt_plot.h>

class QwtPlotCurve;
class QwtPlotIntervalCurve;
class PointLogSeries;
class IntervalLogSeries;

// Electron speeds over model time: a band from the lowest to the highest
// speed of each sample and a line through the mean speeds. Fixed scales;
// the left button pans, the wheel zooms, a double click brings back the
// start view (time 0 to 100, speed 0 to 300).
class SpeedDistributionPlot : public QwtPlot
{
    Q_OBJECT

public:
    explicit SpeedDistributionPlot(QWidget *parent = nullptr);

    // Back to the start view; takes effect at the next replot.
    void resetScales();
    void setFollowedColour(const QColor &colour);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    friend class SimulationStats;  // feeds the two logs

    void setUpAxes();
    void attachGrid();
    void attachRangeCurve();
    void attachMeanCurve();
    void attachFollowedCurve();
    void enableNavigation();

    QwtPlotCurve *meanCurve = nullptr;
    QwtPlotIntervalCurve *rangeCurve = nullptr;
    PointLogSeries *meanSeries = nullptr;
    IntervalLogSeries *rangeSeries = nullptr;
    QwtPlotCurve *followedCurve = nullptr;  // one electron's speed, a thin line over the band
    PointLogSeries *followedSeries = nullptr;
};

#endif // SPEEDDISTRIBUTIONPLOT_H
