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
#include <qwt_plot_panner.h>

#include "EstimateCurveData.h"
#include "HeatingEstimate.h"
#include "IntervalLogSeries.h"
#include "LogCurve.h"
#include "PlotFonts.h"
#include "PointLogSeries.h"
#include "SampleRow.h"
#include "TheoryLegend.h"

namespace {

// A pen from a solid brush of the colour, with the default cap and join.
QPen makePen(const QColor &color, qreal width, Qt::PenStyle style = Qt::SolidLine)
{
    return QPen(QBrush(color), width, style);
}

}

SpeedDistributionPlot::SpeedDistributionPlot(QWidget *parent)
    : QwtPlot(parent)
{
    setUpAxes();
    attachGrid();
    attachRangeCurve();
    attachMeanCurve();
    attachEstimateCurves();
    attachFollowedCurve();
    attachTheoryLegend();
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
}

void SpeedDistributionPlot::append(const SampleRow &row)
{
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
}

void SpeedDistributionPlot::clearFollowed()
{
    followedSeries->clear();
}

void SpeedDistributionPlot::resetScales()
{
    m_followingRun = true;
    setAxisScale(xBottom, 0.0, StartTime, 0.0);
    setAxisScale(yLeft, 0.0, StartSpeed, 0.0);
    showWholeRun();
}

double SpeedDistributionPlot::timeAxisEnd(double t)
{
    if (!(t > StartTime))
        return StartTime;
    const double step = std::pow(10.0, std::floor(std::log10(t)));
    return std::ceil(t / step) * step;
}

void SpeedDistributionPlot::showWholeRun()
{
    if (!m_followingRun || rangeSeries->size() == 0)
        return;
    const QRectF samples = rangeSeries->boundingRect();
    setAxisScale(xBottom, 0.0, timeAxisEnd(samples.right()), 0.0);
    setAxisScale(yLeft, 0.0, std::max(StartSpeed, std::ceil(samples.bottom() / 100.0) * 100.0), 0.0);
}

void SpeedDistributionPlot::stopFollowingRun()
{
    m_followingRun = false;
}

// A turn of the wheel zooms (the magnifier sees it first), a double click goes back.
bool SpeedDistributionPlot::eventFilter(QObject *object, QEvent *event)
{
    if (object == canvas() && event->type() == QEvent::Wheel)
        stopFollowingRun();
    if (object == canvas() && event->type() == QEvent::MouseButtonDblClick) {
        resetScales();
        replot();
    }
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
    rangeSeries = new IntervalLogSeries;
    rangeCurve = new LogCurve<QwtPlotIntervalCurve, QwtIntervalSample>(tr("range"));
    rangeCurve->setData(rangeSeries);
    rangeCurve->attach(this);
    rangeCurve->setRenderHint(QwtPlotItem::RenderAntialiased);
    rangeCurve->setPen(makePen(QColor(30, 30, 255), 3));
    rangeCurve->setBrush(QBrush(QColor(200, 200, 255, 150), Qt::SolidPattern));
}

void SpeedDistributionPlot::attachMeanCurve()
{
    meanSeries = new PointLogSeries;
    meanCurve = new LogCurve<QwtPlotCurve, QPointF>(tr("mean"));
    meanCurve->setData(meanSeries);
    meanCurve->attach(this);
    meanCurve->setRenderHint(QwtPlotItem::RenderAntialiased);
    meanCurve->setPen(makePen(QColor(30, 180, 30), 4));
}

// Each estimate in a dark shade of its measured partner's colour, thinner and broken, drawn
// over it: where the two agree, the dark dashes show inside the measured line.
void SpeedDistributionPlot::attachEstimateCurves()
{
    meanEstimateCurve = new QwtPlotCurve(tr("mean estimate"));
    meanEstimateCurve->setPen(makePen(QColor(0, 80, 0), 2, Qt::DashLine));
    rmsSeries = new PointLogSeries;
    rmsCurve = new LogCurve<QwtPlotCurve, QPointF>(tr("rms"));
    rmsCurve->setData(rmsSeries);
    rmsCurve->setPen(makePen(QColor(230, 90, 90), 3));
    rmsEstimateCurve = new QwtPlotCurve(tr("rms estimate"));
    rmsEstimateCurve->setPen(makePen(QColor(130, 0, 0), 2, Qt::DotLine));
    outOfRangeNote = new QwtPlotCurve(tr("out of range"));
    outOfRangeNote->setPen(QPen(Qt::NoPen));
    outOfRangeNote->setItemAttribute(QwtPlotItem::AutoScale, false);
    for (QwtPlotCurve *curve : {meanCurve, meanEstimateCurve, rmsCurve, rmsEstimateCurve, outOfRangeNote})
        curve->setLegendAttribute(QwtPlotCurve::LegendShowLine);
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
    for (QwtPlotCurve *curve : {meanCurve, meanEstimateCurve, rmsCurve, rmsEstimateCurve, outOfRangeNote})
        curve->setLegendIconSize(QSize(30, 10));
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
    meanEstimateCurve->setData(new EstimateCurveData([estimate](double t) { return estimate.meanSpeedAt(t); }));
    rmsEstimateCurve->setData(new EstimateCurveData([estimate](double t) { return estimate.rmsSpeedAt(t); }));
    m_estimateApplies = estimate.applies();
    showTheoryItems(m_theoryAction->isChecked());
}

QStringList SpeedDistributionPlot::legendNames() const
{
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
    theoryLegend->refresh();
}

void SpeedDistributionPlot::attachFollowedCurve()
{
    followedSeries = new PointLogSeries;
    followedCurve = new LogCurve<QwtPlotCurve, QPointF>(tr("followed"));
    followedCurve->setData(followedSeries);
    followedCurve->attach(this);
    followedCurve->setRenderHint(QwtPlotItem::RenderAntialiased);
    setFollowedColour(Qt::black);
}

void SpeedDistributionPlot::setFollowedColour(const QColor &colour)
{
    followedCurve->setPen(makePen(colour, 1.5));
}

void SpeedDistributionPlot::enableNavigation()
{
    QwtPlotPanner *panner = new QwtPlotPanner(canvas());
    panner->setMouseButton(Qt::LeftButton);
    connect(panner, &QwtPlotPanner::panned, this, &SpeedDistributionPlot::stopFollowingRun);
    QwtPlotMagnifier *magnifier = new QwtPlotMagnifier(canvas());
    magnifier->setMouseButton(Qt::NoButton);
}
