#ifndef SIMULATIONSTATS_H
#define SIMULATIONSTATS_H

#include <QWidget>

class Simulation;
class SpeedDistributionPlot;
class SpeedDistributionHistogram;

// The statistics panel: the speed-spread plot beside the speed histogram,
// sampled once per unit of model time and cleared on every model set-up.
class SimulationStats : public QWidget
{
    Q_OBJECT

public:
    explicit SimulationStats(QWidget *parent = nullptr);

    // Attaches the model (not owned); called once.
    void setSimulation(Simulation *simulation);

private slots:
    void simulationUpdated();
    void simulationReset();

private:
    SpeedDistributionPlot *distributionPlot;
    SpeedDistributionHistogram *distributionHistogram;
    Simulation *simulation = nullptr;
    double lastUpdateTime = -2.0;
};

#endif // SIMULATIONSTATS_H
