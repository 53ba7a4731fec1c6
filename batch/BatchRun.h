#ifndef BATCHRUN_H
#define BATCHRUN_H

#include <QtGlobal>
#include <functional>

#include "Simulation.h"

class SpeedSample;

// One run of the gas without a window. The model is built as the demonstration page builds
// it at start-up and then, only where the run's record differs from the page's, once more
// with that record; so with the page's record the run is the page's first run. It then makes
// round(60 time) steps of 1/60 as the page's timer does, and takes a sample after the first
// step and then whenever `every` units of model time have passed since the last one.
class BatchRun
{
public:
    using SampleTaken = std::function<void(const SpeedSample &sample)>;
    using Stepped = std::function<void(qint64 stepsDone)>;

    BatchRun(const SimulationParams &params, double time, double every, int threads);

    Simulation &simulation() { return m_simulation; }
    qint64 stepCount() const { return m_stepCount; }
    // One step per call of the model's advance(), so that `stepped` sees the gas after each;
    // the same bits either way.
    void setStepByStep(bool stepByStep) { m_stepByStep = stepByStep; }

    void run(const SampleTaken &sampleTaken, const Stepped &stepped = Stepped());

private:
    Simulation m_simulation;
    qint64 m_stepCount;
    double m_every;
    bool m_stepByStep = false;
};

#endif // BATCHRUN_H
