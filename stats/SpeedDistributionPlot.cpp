/*
 * Draws the speeds of a run against model time and keeps the axes in step with it. Each SampleRow
 * enters through append(), which feeds three series; the curves that read them were set up once by
 * the attach functions. The followed electron has a series of its own, and the theory's curves
 * compute their values from functions given by setEstimate(). The axes obey m_followingRun:
 * showWholeRun() acts only while it is set, a pan or a wheel turn clears it and resetScales() sets
 * it again. Appending, clearing and rescaling leave the replot to the caller, while user actions
 * replot by themselves.
 */
#include "SpeedDistributionPlot.h"

#include <QAction>
#include <QEvent>

#include <algorithm>
#include <cmath>

#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_intervalcurve.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_magnifier.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_panner.h>
#include <qwt_symbol.h>

#include "EstimateCurveData.h"
#include "HeatingEstimate.h"
#include "IntervalLogSeries.h"
#include "LogCurve.h"
#include "PlotFonts.h"
#include "PointLogSeries.h"
#include "SampleRow.h"
#include "TheoryLegend.h"

namespace {

const QColor rangeColour(30, 30, 255);
const QColor meanColour(30, 180, 30);
const QColor meanEstimateColour(0, 80, 0);
const QColor rmsColour(230, 90, 90);
const QColor rmsEstimateColour(130, 0, 0);
// Widths on the desk, which applyWidths() multiplies. The estimates are narrower than the measured
// lines under them, so the lighter colour stays visible on both sides.
constexpr qreal RangeWidth = 3.0;
constexpr qreal MeanWidth = 4.0;
constexpr qreal RmsWidth = 3.0;
constexpr qreal EstimateWidth = 2.0;
constexpr qreal FollowedWidth = 1.5;
const QSize LegendIconSize(30, 10);
// The most labels on an axis: Qwt's own number on the desk, fewer in the hall.
constexpr int DeskLabels = 8;
constexpr int HallTimeLabels = 5;
constexpr int HallSpeedLabels = 4;

// A pen from a solid brush of the colour, with the default cap and join.
QPen makePen(const QColor &color, qreal width, Qt::PenStyle style = Qt::SolidLine)
{
    return QPen(QBrush(color), width, style);
}

}

// The order matters. attachEstimateCurves() and attachTheoryLegend() use the mean curve,
// applyWidths() sets pens on curves and a symbol on the marker that must exist by then, and
// resetScales() ends by reading rangeSeries.
SpeedDistributionPlot::SpeedDistributionPlot(QWidget *parent)
    : QwtPlot(parent)
{
    setUpAxes();
    attachGrid();
    attachRangeCurve();
    attachMeanCurve();
    attachEstimateCurves();
    attachFollowedCurve();
    attachFollowedMarker();
    attachTheoryLegend();
    applyWidths(1.0);
    resetScales();
    enableNavigation();
    canvas()->setPalette(QPalette(Qt::white));
    plotLayout()->setSpacing(0);
}

void SpeedDistributionPlot::setUpAxes()
{
    const PlotFonts fonts(this);
    fonts.setTitle(this, tr("Зависимость разброса скоростей от времени"));
    fonts.labelAxis(this, xBottom, tr("Время"));
    fonts.labelAxis(this, yLeft, tr("Скорость"));
    fonts.keepCanvasInPlace(this);
}

void SpeedDistributionPlot::setHallMode(bool hall, int screenHeight)
{
    (hall ? PlotFonts::forHall(this, screenHeight) : PlotFonts(this)).restyle(this);
    // Fewer labels of the larger digits, so that they stand apart.
    setAxisMaxMajor(xBottom, hall ? HallTimeLabels : DeskLabels);
    setAxisMaxMajor(yLeft, hall ? HallSpeedLabels : DeskLabels);
    applyWidths(hall ? 2.0 : 1.0);
    // The legend is a plot item with a font of its own, so it has to copy the axis font after
    // restyle() has changed it.
    theoryLegend->setFont(axisFont(xBottom));
    theoryLegend->refresh();
}

// The lines, the followed electron's line and dot and the legend's icons, `widening` times
// the desk's widths.
void SpeedDistributionPlot::applyWidths(qreal widening)
{
    rangeCurve->setPen(makePen(rangeColour, RangeWidth * widening));
    meanCurve->setPen(makePen(meanColour, MeanWidth * widening));
    meanEstimateCurve->setPen(makePen(meanEstimateColour, EstimateWidth * widening, Qt::DashLine));
    rmsCurve->setPen(makePen(rmsColour, RmsWidth * widening));
    rmsEstimateCurve->setPen(makePen(rmsEstimateColour, EstimateWidth * widening, Qt::DotLine));
    // Set before the call below, which takes both the line's width and the dot's size from it.
    // Passing the pen's present colour keeps the electron's colour through a change of mode.
    m_followedWidth = FollowedWidth * widening;
    setFollowedColour(followedCurve->pen().color());
    for (QwtPlotCurve *curve : {meanCurve, meanEstimateCurve, rmsCurve, rmsEstimateCurve, outOfRangeNote})
        curve->setLegendIconSize(LegendIconSize * widening);
}

void SpeedDistributionPlot::append(const SampleRow &row)
{
    // The rms speed is stored even while its curve is hidden, so switching the theory on in the
    // middle of a run shows it from the first sample. The axes do not move here; showWholeRun()
    // does that.
    meanSeries->append(QPointF(row.time, row.mean));
    rangeSeries->append(QwtIntervalSample(row.time, row.lowest, row.highest));
    rmsSeries->append(QPointF(row.time, row.rms));
}

void SpeedDistributionPlot::clear()
{
    meanSeries->clear();
    rangeSeries->clear();
    rmsSeries->clear();
    followedSeries->clear();
}

void SpeedDistributionPlot::appendFollowed(const QPointF &speed)
{
    followedSeries->append(speed);
    followedMarker->setValue(speed);
    followedMarker->setVisible(true);
}

void SpeedDistributionPlot::clearFollowed()
{
    followedSeries->clear();
    followedMarker->setVisible(false);
}

void SpeedDistributionPlot::resetScales()
{
    // Set first, because showWholeRun() returns at once without it. The start view then stands
    // when there are no samples yet, and otherwise is widened straight away to hold them.
    m_followingRun = true;
    // A step of 0 lets Qwt choose the step itself, within the most labels that setAxisMaxMajor()
    // allows.
    setAxisScale(xBottom, 0.0, StartTime, 0.0);
    setAxisScale(yLeft, 0.0, StartSpeed, 0.0);
    showWholeRun();
}

// Each end is at most 1/0.7 times the one before it, so the run fills at least 70 % of the
// axis: 1, 1.4, 2, 2.5, 3.5, 5, 7 times a power of ten.
double SpeedDistributionPlot::timeAxisEnd(double t)
{
    // Written as a negation so that a time that is not a number also gives the start view.
    if (!(t > StartTime))
        return StartTime;
    static const double mantissas[] = {1.0, 1.4, 2.0, 2.5, 3.5, 5.0, 7.0, 10.0};
    // The power of ten at or below t. For t = 150 it is 100; 100 and 140 are too short, so the
    // axis ends at 200. For t = 720 even 700 is too short and the last mantissa gives 1000.
    const double power = std::pow(10.0, std::floor(std::log10(t)));
    for (double mantissa : mantissas) {
        if (mantissa * power >= t)
            return mantissa * power;
    }
    // Reached only if rounding in the logarithm or the power leaves t above the last entry.
    return 10.0 * power;
}

void SpeedDistributionPlot::showWholeRun()
{
    // After a pan or a zoom the user's view is left alone, and without samples there is no
    // rectangle to fit.
    if (!m_followingRun || rangeSeries->size() == 0)
        return;
    const QRectF samples = rangeSeries->boundingRect();
    setAxisScale(xBottom, 0.0, timeAxisEnd(samples.right()), 0.0);
    // QRectF counts y downwards, so bottom() is the largest y, the highest speed. A highest speed
    // of 312 gives an axis to 400, one of 250 stays at StartSpeed.
    setAxisScale(yLeft, 0.0, std::max(StartSpeed, std::ceil(samples.bottom() / 100.0) * 100.0), 0.0);
}

void SpeedDistributionPlot::stopFollowingRun()
{
    m_followingRun = false;
}

// A turn of the wheel zooms (the magnifier sees it first), a double click goes back.
bool SpeedDistributionPlot::eventFilter(QObject *object, QEvent *event)
{
    if (object == canvas() && event->type() == QEvent::Wheel) {
        stopFollowingRun();
        // Works on the axes as the magnifier has just left them, which is why it relies on the
        // magnifier's filter running first.
        keepAxesNonNegative();
    }
    if (object == canvas() && event->type() == QEvent::MouseButtonDblClick) {
        resetScales();
        replot();
    }
    // Neither event is swallowed: QwtPlot's own filter still gets it.
    return QwtPlot::eventFilter(object, event);
}

void SpeedDistributionPlot::attachGrid()
{
    QwtPlotGrid *grid = new QwtPlotGrid;
    grid->setMajorPen(makePen(QColor(220, 220, 240), 2));
    grid->setMinorPen(makePen(QColor(220, 220, 220), 1, Qt::DotLine));
    grid->attach(this);
}

void SpeedDistributionPlot::attachRangeCurve()
{
    // The curve takes ownership of the series in setData(); the member is a plain pointer, kept
    // for appending. The other series are held the same way.
    rangeSeries = new IntervalLogSeries;
    rangeCurve = new LogCurve<QwtPlotIntervalCurve, QwtIntervalSample>(tr("range"));
    rangeCurve->setData(rangeSeries);
    rangeCurve->attach(this);
    rangeCurve->setRenderHint(QwtPlotItem::RenderAntialiased);
    // The brush is partly transparent, so the grid shows through the band.
    rangeCurve->setBrush(QBrush(QColor(200, 200, 255, 150), Qt::SolidPattern));
}

void SpeedDistributionPlot::attachMeanCurve()
{
    meanSeries = new PointLogSeries;
    meanCurve = new LogCurve<QwtPlotCurve, QPointF>(tr("mean"));
    meanCurve->setData(meanSeries);
    meanCurve->attach(this);
    meanCurve->setRenderHint(QwtPlotItem::RenderAntialiased);
}

// Each estimate in a dark shade of its measured partner's colour, thinner and broken, drawn
// over it: where the two agree, the dark dashes show inside the measured line.
void SpeedDistributionPlot::attachEstimateCurves()
{
    meanEstimateCurve = new QwtPlotCurve(tr("mean estimate"));
    rmsSeries = new PointLogSeries;
    rmsCurve = new LogCurve<QwtPlotCurve, QPointF>(tr("rms"));
    rmsCurve->setData(rmsSeries);
    rmsEstimateCurve = new QwtPlotCurve(tr("rms estimate"));
    outOfRangeNote = new QwtPlotCurve(tr("out of range"));
    outOfRangeNote->setPen(makePen(Qt::transparent, 1));  // an empty icon, aligned with the others
    outOfRangeNote->setItemAttribute(QwtPlotItem::AutoScale, false);
    // The legend icon becomes a piece of the line in its own pen, which tells dashed from dotted.
    for (QwtPlotCurve *curve : {meanCurve, meanEstimateCurve, rmsCurve, rmsEstimateCurve, outOfRangeNote})
        curve->setLegendAttribute(QwtPlotCurve::LegendShowLine);
    // The mean curve is left out of this loop: it is attached already and stays visible without
    // the theory. Curves of equal z are drawn in the order they were attached, so each estimate
    // comes after its measured partner.
    for (QwtPlotCurve *curve : {meanEstimateCurve, rmsCurve, rmsEstimateCurve, outOfRangeNote}) {
        curve->setRenderHint(QwtPlotItem::RenderAntialiased);
        curve->setVisible(false);
        curve->attach(this);
    }
    m_theoryAction = new QAction(tr("Показать оценку теории"), this);
    m_theoryAction->setCheckable(true);
    connect(m_theoryAction, &QAction::toggled, this, &SpeedDistributionPlot::showTheory);
}

void SpeedDistributionPlot::attachTheoryLegend()
{
    theoryLegend = new TheoryLegend;
    theoryLegend->setFont(axisFont(xBottom));
    // The order of these calls is the order of the entries. In two columns it puts each measured
    // line beside its estimate.
    theoryLegend->name(meanCurve, tr("средняя скорость"));
    theoryLegend->name(meanEstimateCurve, tr("оценка средней"));
    theoryLegend->name(rmsCurve, tr("среднеквадратичная"));
    theoryLegend->name(rmsEstimateCurve, tr("оценка среднеквадратичной"));
    theoryLegend->name(outOfRangeNote, tr("оценка вне области применимости"));
    theoryLegend->setVisible(false);
    theoryLegend->attach(this);
}

void SpeedDistributionPlot::setEstimate(const HeatingEstimate &estimate)
{
    // The functions hold their own copy of the estimate, since the curves call them at later
    // replots, when the caller's object may be gone. setData() deletes the data of the previous
    // record.
    meanEstimateCurve->setData(new EstimateCurveData([estimate](double t) { return estimate.meanSpeedAt(t); }));
    rmsEstimateCurve->setData(new EstimateCurveData([estimate](double t) { return estimate.rmsSpeedAt(t); }));
    m_estimateApplies = estimate.applies();
    // Applies the new range check to what is on show now, without a replot.
    showTheoryItems(m_theoryAction->isChecked());
}

QStringList SpeedDistributionPlot::legendNames() const
{
    // The mean curve stays visible when the theory is off, so the hidden legend still lists it;
    // the legend's own visibility has to be asked first.
    return theoryLegend->isVisible() ? theoryLegend->shownNames() : QStringList();
}

void SpeedDistributionPlot::showTheory(bool shown)
{
    showTheoryItems(shown);
    replot();
}

// Outside the estimates' range their lines give way to the legend's note.
void SpeedDistributionPlot::showTheoryItems(bool shown)
{
    rmsCurve->setVisible(shown);
    meanEstimateCurve->setVisible(shown && m_estimateApplies);
    rmsEstimateCurve->setVisible(shown && m_estimateApplies);
    outOfRangeNote->setVisible(shown && !m_estimateApplies);
    theoryLegend->setVisible(shown);
    // Comes last because it reads the visibility set above. Outside the range the legend then has
    // three entries: mean, rms and the note.
    theoryLegend->refresh();
}

void SpeedDistributionPlot::attachFollowedCurve()
{
    followedSeries = new PointLogSeries;
    followedCurve = new LogCurve<QwtPlotCurve, QPointF>(tr("followed"));
    followedCurve->setData(followedSeries);
    followedCurve->attach(this);
    followedCurve->setRenderHint(QwtPlotItem::RenderAntialiased);
}

// The line's newest point as a dot, so that the line shows from its first point on.
void SpeedDistributionPlot::attachFollowedMarker()
{
    followedMarker = new QwtPlotMarker(tr("followed now"));
    followedMarker->setVisible(false);
    followedMarker->attach(this);
}

void SpeedDistributionPlot::setFollowedColour(const QColor &colour)
{
    followedCurve->setPen(makePen(colour, m_followedWidth));
    // The dot is four line widths across: 6 pixels on the desk (4 × 1.5) and 12 in the hall. The
    // marker owns its symbol and deletes the one it replaces.
    const qreal dot = 4.0 * m_followedWidth;
    followedMarker->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(colour), QPen(Qt::NoPen), QSize(int(dot), int(dot))));
}

// Qwt's magnifier zooms out when the wheel turns up; the inverse factor zooms in, as maps do.
void SpeedDistributionPlot::enableNavigation()
{
    QwtPlotPanner *panner = new QwtPlotPanner(canvas());
    panner->setMouseButton(Qt::LeftButton);
    // The panner moves the axes in a slot connected in its own constructor, so these two run after
    // the move and see the new scales.
    connect(panner, &QwtPlotPanner::panned, this, &SpeedDistributionPlot::stopFollowingRun);
    connect(panner, &QwtPlotPanner::panned, this, &SpeedDistributionPlot::keepAxesNonNegative);
    QwtPlotMagnifier *magnifier = new QwtPlotMagnifier(canvas());
    // Leaves dragging to the panner; the magnifier would otherwise zoom on a button drag too.
    magnifier->setMouseButton(Qt::NoButton);
    magnifier->setWheelFactor(1.0 / magnifier->wheelFactor());
}

void SpeedDistributionPlot::keepAxesNonNegative()
{
    bool shifted = false;
    for (int axis : {xBottom, yLeft}) {
        // The scale as of the last replot, normalized so that minValue() is the lower end even on
        // an inverted axis. An axis panned to -20 to 80 becomes 0 to 100.
        const QwtInterval shown = axisScaleDiv(axis).interval().normalized();
        if (shown.minValue() < 0.0) {
            setAxisScale(axis, 0.0, shown.width(), 0.0);
            shifted = true;
        }
    }
    // One replot serves both axes, and none is spent when both were in range.
    if (shifted)
        replot();
}
