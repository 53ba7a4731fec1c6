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

BatchRun::BatchRun(const SimulationParams &params, double time, double every, int threads)
    : m_simulation(PageStartUp::records().constFirst(), nullptr)
    , m_stepCount(qMax(qint64(1), qint64(std::llround(time / Step))))
    , m_every(every)
{
    const QVector<SimulationParams> records = PageStartUp::records();
    for (int i = 1; i < records.size(); ++i)
        m_simulation.setParams(records[i]);
    if (!sameRecord(params, records.constLast()))
        m_simulation.setParams(params);
    m_simulation.setThreadCount(threads);
}

void BatchRun::run(const SampleTaken &sampleTaken, const Stepped &stepped)
{
    double lastSampleTime = -std::numeric_limits<double>::infinity();
    for (qint64 step = 1; step <= m_stepCount; ++step) {
        m_simulation.advance(Step);
        const double t = m_simulation.time();
        if (SpeedSample::isDue(t, lastSampleTime, m_every)) {
            sampleTaken(SpeedSample::of(m_simulation));
            lastSampleTime = t;
        }
        if (stepped)
            stepped(step);
    }
}
