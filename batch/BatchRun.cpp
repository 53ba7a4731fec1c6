#include "BatchRun.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <limits>

#include "PageSettings.h"
#include "SpeedSample.h"

BatchRun::BatchRun(const BatchOptions &options)
    : m_simulation(PageSettings::firstRecord(), nullptr)
    , m_step(1.0 / double(options.stepsPerUnit))
    , m_stepsPerUnit(options.stepsPerUnit)
    , m_stepCount(qMax(qint64(1), qint64(std::llround(options.time / m_step))))
    , m_every(options.every)
{
    if (options.seed) {
        m_simulation.reseed(*options.seed);
        m_simulation.setParams(options.params);
    } else {
        PageSettings::replayStartUp([this](const SimulationParams &record) { m_simulation.setParams(record); });
        if (options.params != PageSettings::startUpRecord())
            m_simulation.setParams(options.params);
    }
    m_simulation.setKickRule(options.kick);
    m_simulation.setContactMargin(options.contactMargin);
    m_simulation.setThreadCount(options.threads);
}

// The steps up to the next sample are made in one call, so that the threads meet once for
// them. A call makes at most one unit of model time, and takes about a tenth of a second at
// most as the steps so far went, so that the progress line moves on.
void BatchRun::run(const SampleTaken &sampleTaken, const Stepped &stepped)
{
    constexpr qint64 CallNs = 100 * 1000 * 1000;
    qint64 mostStepsAtOnce = 1;
    QElapsedTimer clock;
    double lastSampleTime = -std::numeric_limits<double>::infinity();
    for (qint64 done = 0; done < m_stepCount;) {
        const int most = int(std::min(mostStepsAtOnce, m_stepCount - done));
        const int steps = SpeedSample::stepsUntilDue(m_simulation.time(), lastSampleTime, m_every, m_step, most);
        clock.start();
        m_simulation.advance(m_step, steps);
        const qint64 stepNs = std::max(qint64(1), clock.nsecsElapsed() / steps);
        mostStepsAtOnce = m_stepByStep ? 1 : std::clamp(CallNs / stepNs, qint64(1), qint64(m_stepsPerUnit));
        done += steps;
        if (SpeedSample::isDue(m_simulation.time(), lastSampleTime, m_every, m_step)) {
            sampleTaken(SpeedSample::of(m_simulation));
            lastSampleTime = m_simulation.time();
        }
        if (stepped)
            stepped(done);
    }
    if (lastSampleTime != m_simulation.time())
        sampleTaken(SpeedSample::of(m_simulation));
}
