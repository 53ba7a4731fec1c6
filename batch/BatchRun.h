#ifndef BATCHRUN_H
#define BATCHRUN_H

#include <QtGlobal>
#include <cmath>
#include <functional>

#include "BatchOptions.h"
#include "Simulation.h"

class SpeedSample;

// One run of the gas without a window. Without a seed the model is built as the
// demonstration page builds it at start-up and then, only where the run's record differs from
// the page's, once more with that record; so with the page's record the run is the page's
// first run. With a seed it is built once with the record, drawing from the generator started
// from the seed. It then makes round(time stepsPerUnit) steps of 1 / stepsPerUnit, as the
// page's timer makes steps of 1/60, and takes a sample after the first step, then whenever
// `every` units of model time have passed since the last one (within half a step), and a
// last one at the end.
class BatchRun
{
public:
    using SampleTaken = std::function<void(const SpeedSample &sample)>;
    using Stepped = std::function<void(qint64 stepsDone)>;

    // Reads the record, the kick, the seed, the times and the threads of the options.
    explicit BatchRun(const BatchOptions &options);

    Simulation &simulation() { return m_simulation; }
    qint64 stepCount() const { return m_stepCount; }
    double step() const { return m_step; }
    // The steps in a unit of model time of the page's timer, 1 / Simulation::Tick.
    static int pageStepsPerUnit() { return int(std::lround(1.0 / Simulation::Tick)); }
    // One step per call of the model's advance(), so that `stepped` sees the gas after each;
    // the same bits either way.
    void setStepByStep(bool stepByStep) { m_stepByStep = stepByStep; }

    void run(const SampleTaken &sampleTaken, const Stepped &stepped = Stepped());

private:
    Simulation m_simulation;
    double m_step;
    int m_stepsPerUnit;
    qint64 m_stepCount;
    double m_every;
    bool m_stepByStep = false;
};

#endif // BATCHRUN_H
