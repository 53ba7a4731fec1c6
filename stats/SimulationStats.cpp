#include "SimulationStats.h"

#include <QHBoxLayout>
#include <algorithm>
#include <cmath>

#include "HistogramDataSet.h"
#include "IntervalLogSeries.h"
#include "PointLogSeries.h"
#include "Simulation.h"
#include "SpeedDistributionHistogram.h"
#include "SpeedDistributionPlot.h"

namespace {

// Half the viewer's step of model time: sixty steps may add up to a hair less than 1.0.
const double halfStep = 0.5 / 60.0;

double speedOf(const Electron &electron)
{
    return std::sqrt(electron.vx * electron.vx + electron.vy * electron.vy);
}

}

SimulationStats::SimulationStats(QWidget *parent)
    : QWidget(parent)
{
    distributionPlot = new SpeedDistributionPlot(this);
    distributionHistogram = new SpeedDistributionHistogram(this);
    distributionHistogram->setFixedWidth(350);

    QHBoxLayout *layout = new QHBoxLayout;
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(distributionPlot);
    layout->addWidget(distributionHistogram);
    setLayout(layout);
}

void SimulationStats::setSimulation(Simulation *simulation)
{
    this->simulation = simulation;
    connect(simulation, SIGNAL(advanced()), this, SLOT(simulationUpdated()));
    connect(simulation, SIGNAL(paramsChanged()), this, SLOT(simulationReset()));
}

// Samples the speeds once per unit of model time (within half a step): the band
// and the mean are logged, the histogram is refilled over the sample's own range.
void SimulationStats::simulationUpdated()
{
    const double t = simulation->time();
    if (t - lastUpdateTime < 1.0 - halfStep)
        return;
    const std::vector<Electron> &electrons = simulation->electrons();
    if (electrons.empty())  // no speeds, no sample
        return;

    double lowest = speedOf(electrons.front());
    double highest = lowest;
    double sum = 0.0;
    for (const Electron &electron : electrons) {
        const double speed = speedOf(electron);
        lowest = std::min(lowest, speed);
        highest = std::max(highest, speed);
        sum += speed;
    }
    const double mean = sum / double(electrons.size());

    distributionPlot->meanSeries->append(QPointF(t, mean));
    distributionPlot->rangeSeries->append(QwtIntervalSample(t, lowest, highest));
    distributionPlot->replot();

    // The padding keeps every speed strictly inside the range.
    HistogramDataSet *histogramData = distributionHistogram->histogramData;
    histogramData->setRange(lowest - 1.0, highest + 1.0);
    for (const Electron &electron : electrons)
        histogramData->addValue(speedOf(electron));
    distributionHistogram->replot();

    lastUpdateTime = t;
}

// Clears the data of both plots and shows them empty at once, the spread plot
// back at its start view.
void SimulationStats::simulationReset()
{
    distributionPlot->meanSeries->clear();
    distributionPlot->rangeSeries->clear();
    distributionHistogram->histogramData->setRange(0.0, 100.0);
    lastUpdateTime = -2.0;
    distributionPlot->resetScales();
    distributionPlot->replot();
    distributionHistogram->replot();
}
