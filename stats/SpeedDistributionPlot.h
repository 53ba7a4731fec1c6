#ifndef SPEEDDISTRIBUTIONPLOT_H
#define SPEEDDISTRIBUTIONPLOT_H

#include <qwt_plot.h>

class HeatingEstimate;
class QAction;
class QwtPlotCurve;
class QwtPlotIntervalCurve;
class PointLogSeries;
class IntervalLogSeries;
struct SampleRow;

// Electron speeds over model time: a band from the lowest to the highest
// speed of each sample and a line through the mean speeds. Fixed scales;
// the left button pans, the wheel zooms, a double click brings back the
// start view (time 0 to 100, speed 0 to 300). On request it also shows the theory's
// estimates for the record: the mean speed as a dashed line, the rms speed as a dotted one.
class SpeedDistributionPlot : public QwtPlot
{
    Q_OBJECT

public:
    explicit SpeedDistributionPlot(QWidget *parent = nullptr);

    // The start view: time 0 to StartTime, speed 0 to StartSpeed.
    static constexpr double StartTime = 100.0;
    static constexpr double StartSpeed = 300.0;

    // Adds a sample's band and mean; they show at the next replot.
    void append(const SampleRow &row);
    // Drops every sample.
    void clear();
    // Back to the start view; takes effect at the next replot.
    void resetScales();
    // The start view widened to model time `time` and to highestSpeed, rounded up to a
    // hundred, where the run goes beyond it; takes effect at the next replot.
    void showUpTo(double time, double highestSpeed);

    // The estimates for the record the plot shows; takes effect at the next replot.
    void setEstimate(const HeatingEstimate &estimate);
    // The checkable action "Показать оценку теории", off at the start; toggling it shows or
    // hides the estimates and replots. Owned by the plot.
    QAction *theoryAction() const { return m_theoryAction; }

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void setUpAxes();
    void attachGrid();
    void attachRangeCurve();
    void attachMeanCurve();
    void attachEstimateCurves();
    void showTheory(bool shown);
    void enableNavigation();

    QwtPlotCurve *meanCurve = nullptr;
    QwtPlotIntervalCurve *rangeCurve = nullptr;
    PointLogSeries *meanSeries = nullptr;
    IntervalLogSeries *rangeSeries = nullptr;
    QwtPlotCurve *meanEstimateCurve = nullptr;
    QwtPlotCurve *rmsEstimateCurve = nullptr;
    QAction *m_theoryAction = nullptr;
};

#endif // SPEEDDISTRIBUTIONPLOT_H
