#include "BatchRun.h"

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

BatchRun::BatchRun(const BatchOptions &options)
    : m_simulation(PageStartUp::records().constFirst(), nullptr)
    , m_step(1.0 / double(options.stepsPerUnit))
    , m_stepsPerUnit(options.stepsPerUnit)
    , m_stepCount(qMax(qint64(1), qint64(std::llround(options.time / m_step))))
    , m_every(options.every)
{
    if (options.seed) {
        m_simulation.reseed(*options.seed);
        m_simulation.setParams(options.params);
    } else {
        const QVector<SimulationParams> records = PageStartUp::records();
        for (int i = 1; i < records.size(); ++i)
            m_simulation.setParams(records[i]);
        if (!sameRecord(options.params, records.constLast()))
            m_simulation.setParams(options.params);
    }
    m_simulation.setKickRule(options.kick);
    m_simulation.setThreadCount(options.threads);
}

// The steps up to the next sample are made in one call, so that the threads meet once for
// them; their times are summed beforehand as the model sums them. A call makes at most one
// unit of model time, so that the progress line moves on.
void BatchRun::run(const SampleTaken &sampleTaken, const Stepped &stepped)
{
    double lastSampleTime = -std::numeric_limits<double>::infinity();
    double time = m_simulation.time();
    for (qint64 done = 0; done < m_stepCount;) {
        int steps = 0;
        bool due = false;
        while (!due && steps < m_stepsPerUnit && done + steps < m_stepCount) {
            time = time + m_step;
            ++steps;
            due = SpeedSample::isDue(time, lastSampleTime, m_every, m_step);
        }
        m_simulation.advance(m_step, steps);
        done += steps;
        if (due) {
            sampleTaken(SpeedSample::of(m_simulation));
            lastSampleTime = m_simulation.time();
        }
        if (stepped)
            stepped(done);
    }
    if (lastSampleTime != m_simulation.time())
        sampleTaken(SpeedSample::of(m_simulation));
}
