#include "BatchRun.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "PageStartUp.h"
#include "SpeedSample.h"

namespace {

bool sameRecord(const SimulationParams &a, const SimulationParams &b)
{
    return a.ionDistance == b.ionDistance && a.ionColumns == b.ionColumns && a.ionRows == b.ionRows
        && a.ionRadius == b.ionRadius && a.ionAmplitude == b.ionAmplitude
        && a.ionFrequency == b.ionFrequency && a.phaseMode == b.phaseMode
        && a.electronSpeed == b.electronSpeed && a.electronCount == b.electronCount;
}

}

BatchRun::BatchRun(const SimulationParams &params, double time, double every, int threads)
    : m_simulation(PageStartUp::records().constFirst(), nullptr)
    , m_stepCount(qMax(qint64(1), qint64(std::llround(time / Simulation::Tick))))
    , m_every(every)
{
    const QVector<SimulationParams> records = PageStartUp::records();
    for (int i = 1; i < records.size(); ++i)
        m_simulation.setParams(records[i]);
    if (!sameRecord(params, records.constLast()))
        m_simulation.setParams(params);
    m_simulation.setThreadCount(threads);
}

// The steps up to the next sample are made in one call, so that the threads meet once for
// them. A call makes at most one unit of model time, so that the progress line moves on.
void BatchRun::run(const SampleTaken &sampleTaken, const Stepped &stepped)
{
    const qint64 mostStepsAtOnce = m_stepByStep ? 1 : 60;
    double lastSampleTime = -std::numeric_limits<double>::infinity();
    for (qint64 done = 0; done < m_stepCount;) {
        const int most = int(std::min(mostStepsAtOnce, m_stepCount - done));
        const int steps = SpeedSample::stepsUntilDue(m_simulation.time(), lastSampleTime, m_every, Simulation::Tick, most);
        m_simulation.advance(Simulation::Tick, steps);
        done += steps;
        if (SpeedSample::isDue(m_simulation.time(), lastSampleTime, m_every)) {
            sampleTaken(SpeedSample::of(m_simulation));
            lastSampleTime = m_simulation.time();
        }
        if (stepped)
            stepped(done);
    }
}
