#include "Simulation.h"

// The gas's own set-up has run before any connection can exist.
Simulation::Simulation(const SimulationParams &params, QObject *parent)
    : QObject(parent)
    , LorentzGas(params)
{
}

void Simulation::setParams(const SimulationParams &params)
{
    LorentzGas::setParams(params);
    emit paramsChanged();
}

void Simulation::advance(double dt, int steps)
{
    if (steps < 1)
        return;
    LorentzGas::advance(dt, steps);
    emit advanced();
}
