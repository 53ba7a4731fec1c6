#include "SimulationStats.h"

#include <QHBoxLayout>

#include <algorithm>

#include "ElectronSearch.h"
#include "HeatingEstimate.h"
#include "PlotExportMenu.h"
#include "SampleCsv.h"
#include "Simulation.h"
#include "SpeedDistributionHistogram.h"
#include "SpeedDistributionPlot.h"

SimulationStats::SimulationStats(QWidget *parent)
    : QWidget(parent)
{
    distributionPlot = new SpeedDistributionPlot(this);
    distributionHistogram = new SpeedDistributionHistogram(this);
    distributionHistogram->setFixedWidth(SpeedDistributionHistogram::PanelWidth);

    QHBoxLayout *layout = new QHBoxLayout;
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(distributionPlot);
    layout->addWidget(distributionHistogram);
    setLayout(layout);
    addExportMenus();
    latestReplot.setSingleShot(true);
    latestReplot.setInterval(LatestReplotMs);
    connect(&latestReplot, &QTimer::timeout, this, &SimulationStats::replotSample);
}

void SimulationStats::setSimulation(Simulation *simulation)
{
    this->simulation = simulation;
    connect(simulation, &Simulation::advanced, this, &SimulationStats::simulationUpdated);
    connect(simulation, &Simulation::paramsChanged, this, &SimulationStats::simulationReset);
    distributionPlot->setEstimate(HeatingEstimate(simulation->params(), simulation->kickRule()));
    showSetUp();
    distributionHistogram->replot();
}

// The hall's histogram is wider, for its larger digits.
void SimulationStats::setHallMode(bool hall, int screenHeight)
{
    m_hallMode = hall;
    distributionHistogram->setFixedWidth(hall ? std::max(SpeedDistributionHistogram::PanelWidth, width() * 2 / 5)
                                              : SpeedDistributionHistogram::PanelWidth);
    distributionPlot->setHallMode(hall, screenHeight);
    distributionHistogram->setHallMode(hall, screenHeight);
    distributionPlot->replot();
    distributionHistogram->replot();
}

// Samples the speeds once per unit of model time (within half a step): the band
// and the mean are logged, the histogram is refilled over the sample's own range.
void SimulationStats::simulationUpdated()
{
    const double t = simulation->time();
    if (!SpeedSample::isDue(t, lastUpdateTime, 1.0, Simulation::Tick))
        return;
    if (simulation->electrons().empty())  // no speeds, no sample
        return;
    showSample(SpeedSample::of(*simulation));
    lastUpdateTime = t;
}

int SimulationStats::stepsBeforeSample(double dt, int steps) const
{
    // For example, from time 0 with the last sample at 0 and dt 0.25, the fourth step reaches 1,
    // past the limit of 0.875, so 10 allowed steps become 4.
    return SpeedSample::stepsUntilDue(simulation->time(), lastUpdateTime, 1.0, dt, steps);
}

void SimulationStats::setFollowedColour(const QColor &colour)
{
    distributionPlot->setFollowedColour(colour);
}

void SimulationStats::replotAfterFrames()
{
    afterFrames = true;
}

void SimulationStats::frameShown()
{
    if (latestReplot.isActive())
        replotSample();
}

void SimulationStats::setFollowedElectron(int index)
{
    // The sign is tested before the cast, as -1 turned into size_t would be a huge index; without
    // a model, or past the last electron, nobody is followed.
    followed = simulation && index >= 0 && size_t(index) < simulation->electrons().size() ? index : -1;
    distributionPlot->clearFollowed();
    if (followed >= 0)
        appendFollowedSpeed();
    distributionPlot->showWholeRun();
    distributionPlot->replot();
}

void SimulationStats::appendFollowedSpeed()
{
    const Electron &electron = simulation->electrons()[size_t(followed)];
    distributionPlot->appendFollowed(QPointF(simulation->time(), ElectronSearch::speedOf(electron)));
}

void SimulationStats::showSample(const SpeedSample &sample)
{
    const SampleRow &row = sample.row();
    history.append(row);
    latest = sample;

    distributionPlot->append(row);
    if (followed >= 0)
        appendFollowedSpeed();
    distributionPlot->showWholeRun();
    distributionHistogram->showSample(sample);
    if (afterFrames)
        latestReplot.start();
    else
        replotSample();
}

// Qwt paints a replotted plot in the window's next paint, with the viewer's frame if that is
// due too: about 5 ms of raster painting for the two at full screen.
void SimulationStats::replotSample()
{
    latestReplot.stop();
    distributionPlot->replot();
    distributionHistogram->replot();
}

// Clears the data of both plots and shows them empty at once, the spread plot
// back at its start view.
void SimulationStats::simulationReset()
{
    distributionPlot->clear();
    followed = -1;
    distributionHistogram->clear();
    history.clear();
    latest.reset();
    lastUpdateTime = -2.0;
    latestReplot.stop();
    distributionPlot->setEstimate(HeatingEstimate(simulation->params(), simulation->kickRule()));
    distributionPlot->resetScales();
    distributionPlot->replot();
    showSetUp();
    distributionHistogram->replot();
}

// The histogram of the gas as it was set up, before its first step: every speed alike. The
// caller replots.
void SimulationStats::showSetUp()
{
    if (simulation->electrons().empty())
        return;
    latest = SpeedSample::of(*simulation);
    distributionHistogram->showSample(*latest);
}

QString SimulationStats::fileName(const QString &plot) const
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return QStringLiteral("%1-t%2").arg(plot, locale.toString(simulation ? simulation->time() : 0.0, 'f', 2));
}

void SimulationStats::addExportMenus()
{
    PlotExportMenu *bandMenu = new PlotExportMenu(
        distributionPlot, [this] { return !history.isEmpty(); },
        [this](const QString &path, QString *error) { return SampleCsv::saveSamples(path, history, error); },
        [this] { return fileName(QStringLiteral("speeds")); });
    bandMenu->addAction(distributionPlot->theoryAction());
    new PlotExportMenu(
        distributionHistogram, [this] { return latest.has_value(); },
        [this](const QString &path, QString *error) { return SampleCsv::saveHistogram(path, *latest, error); },
        [this] { return fileName(QStringLiteral("histogram")); });
}
