#ifndef SPEEDDISTRIBUTIONPLOT_H
#define SPEEDDISTRIBUTIONPLOT_H

#include <qwt_plot.h>

class HeatingEstimate;
class QAction;
class QwtPlotCurve;
class QwtPlotMarker;
class QwtPlotIntervalCurve;
class PointLogSeries;
class IntervalLogSeries;
struct SampleRow;

// Electron speeds over model time: a band from the lowest to the highest
// speed of each sample and a line through the mean speeds. The plot follows the run: the
// start view (time 0 to 100, speed 0 to 300) grows to keep every sample in view, the time
// axis in round steps that keep the run over at least 70 % of it, the speed axis in
// hundreds. The left button pans and the wheel zooms (in when turned up), neither below time
// or speed 0, which stops following; a double click brings
// back the start view and following. On request it also shows the measured root mean square
// speed and the theory's estimates for the record, each a dark broken line over its measured
// partner (the mean's dashed, the rms speed's dotted), with a small legend that names the
// four lines; for a record outside the estimates' range the legend says so in their place.
class TheoryLegend;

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
    // Drops every sample, the followed electron's speeds too.
    void clear();
    // One more speed of the followed electron, (model time, speed); the line in its colour.
    void appendFollowed(const QPointF &speed);
    void clearFollowed();
    void setFollowedColour(const QColor &colour);

    // Back to the start view and following; takes effect at the next replot.
    void resetScales();
    bool isFollowingRun() const { return m_followingRun; }
    // While following, widens the axes to every sample; takes effect at the next replot.
    void showWholeRun();
    // The upper end of the time axis that keeps model time t in view: StartTime, or t rounded
    // up to the next of 1, 1.4, 2, 2.5, 3.5, 5 and 7 times a power of ten.
    static double timeAxisEnd(double t);

    // Projection size: fonts sized by the screen's height in pixels, curves twice as wide; or
    // back to the desk's look.
    void setHallMode(bool hall, int screenHeight);

    // The estimates for the record the plot shows; takes effect at the next replot.
    void setEstimate(const HeatingEstimate &estimate);
    // The checkable action "Показать оценку теории", off at the start; toggling it shows or
    // hides the estimates and replots. Owned by the plot.
    QAction *theoryAction() const { return m_theoryAction; }
    // What the legend lists while the theory is shown, in its order; nothing while it is not.
    QStringList legendNames() const;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void setUpAxes();
    void attachGrid();
    void attachRangeCurve();
    void attachMeanCurve();
    void attachEstimateCurves();
    void attachTheoryLegend();
    void showTheory(bool shown);
    void showTheoryItems(bool shown);
    void attachFollowedCurve();
    void attachFollowedMarker();
    void applyWidths(qreal widening);
    void enableNavigation();
    void stopFollowingRun();
    // Shifts an axis that a pan or a zoom took below 0 back to start at 0, its width kept.
    void keepAxesNonNegative();

    QwtPlotCurve *meanCurve = nullptr;
    QwtPlotIntervalCurve *rangeCurve = nullptr;
    PointLogSeries *meanSeries = nullptr;
    IntervalLogSeries *rangeSeries = nullptr;
    QwtPlotCurve *meanEstimateCurve = nullptr;
    QwtPlotCurve *rmsCurve = nullptr;
    PointLogSeries *rmsSeries = nullptr;
    QwtPlotCurve *rmsEstimateCurve = nullptr;
    QwtPlotCurve *outOfRangeNote = nullptr;  // no line: its legend entry only
    TheoryLegend *theoryLegend = nullptr;
    bool m_estimateApplies = true;
    QAction *m_theoryAction = nullptr;
    QwtPlotCurve *followedCurve = nullptr;  // one electron's speed, a thin line over the band
    PointLogSeries *followedSeries = nullptr;
    QwtPlotMarker *followedMarker = nullptr;
    qreal m_followedWidth = 0.0;  // set by applyWidths()
    bool m_followingRun = true;
};

#endif // SPEEDDISTRIBUTIONPLOT_H
