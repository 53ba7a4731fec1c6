#ifndef SIMULATION_H
#define SIMULATION_H

#include <QObject>

#include "LorentzGas.h"

// The model as the desktop program uses it: the gas of LorentzGas, a QObject that tells its
// viewer and its panel when it was built anew (paramsChanged()) and when it moved
// (advanced()). Everything else is the gas's own.
class Simulation : public QObject, public LorentzGas
{
    Q_OBJECT

public:
    Simulation(const SimulationParams &params, QObject *parent);

    // Rebuilds the whole state from the record, from model time 0; emits paramsChanged().
    void setParams(const SimulationParams &params);
    // Moves every electron on by dt of model time, through every event it meets; emits
    // advanced().
    void advance(double dt) { advance(dt, 1); }
    // The same, bit for bit, as that many calls of advance(dt), but emits advanced() once.
    // Nothing for steps < 1.
    void advance(double dt, int steps);

    quint64 centreCollisions() const { return LorentzGas::centreCollisions(); }
    quint64 wallReflections() const { return LorentzGas::wallReflections(); }
    quint64 longestChain() const { return LorentzGas::longestChain(); }
    quint64 cutChains() const { return LorentzGas::cutChains(); }

signals:
    void paramsChanged();
    void advanced();
};

#endif // SIMULATION_H
