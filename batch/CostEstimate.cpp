/*
 * Predicts a run's wall-clock time from two amounts of work, electron steps and reflections. The
 * constructor computes both from the options without stepping a model, so mayExceed() can hold a
 * high bound against a limit at once. measure() times small gases through timeStep(), splits their
 * time into a cost per step and a cost per event, and sets m_seconds, which stays 0 until then.
 */
#include "CostEstimate.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

#include "AvailableCpus.h"
#include "HeatingEstimate.h"
#include "Pi.h"
#include "Simulation.h"

namespace {

constexpr unsigned MostTimedElectrons = 2000;
constexpr qint64 TimingNs = 40 * 1000 * 1000;
constexpr double FasterSpeed = 64.0;
// Far above the times of an electron's step and of an event on any machine, in seconds.
constexpr double SlowestElectronStep = 2e-6;
constexpr double SlowestEvent = 1e-5;

// The free path between any two reflections, at centres or walls.
double freePathOf(const SimulationParams &params)
{
    const double width = params.ionColumns * params.ionDistance;
    const double height = params.ionRows * params.ionDistance;
    const double centres = double(params.ionColumns) * double(params.ionRows);
    const double r0 = params.ionRadius;
    const double a = params.ionAmplitude;
    // The bracket is the mean of (r0 + a sin)^2 over a period, where the term linear in a
    // vanishes.
    const double area = width * height - centres * Pi * (r0 * r0 + a * a / 2.0);
    const double boundary = centres * 2.0 * Pi * r0 + 2.0 * (width + height);
    return Pi * area / boundary;
}

// A small gas of the record at the speed, stepped for a few hundredths of a second.
struct Timing
{
    double seconds = 0.0;
    double electronSteps = 0.0;
    double events = 0.0;
};

Timing timeStep(const BatchOptions &options, double speed)
{
    SimulationParams params = options.params;
    params.electronSpeed = speed;
    params.electronCount = std::min(params.electronCount, MostTimedElectrons);
    Simulation simulation(params, nullptr);
    simulation.setKickRule(options.kick);
    const double step = 1.0 / options.stepsPerUnit;
    QElapsedTimer clock;
    clock.start();
    qint64 steps = 0;
    // At least one step is made, so the step count is never zero, and at most one unit of model
    // time.
    do {
        simulation.advance(step);
        ++steps;
    } while (clock.nsecsElapsed() < TimingNs && steps < options.stepsPerUnit);
    return Timing{double(clock.nsecsElapsed()) * 1e-9, double(steps) * params.electronCount,
                  double(simulation.centreCollisions() + simulation.wallReflections())};
}

}

CostEstimate::CostEstimate(const BatchOptions &options)
    : m_options(options)
{
    const SimulationParams &params = options.params;
    const HeatingEstimate heating(params, options.kick);
    const double time = options.time;
    const double steps = std::max(1.0, std::round(time * options.stepsPerUnit));
    m_electronSteps = steps * params.electronCount;
    m_endSpeed = std::max(params.electronSpeed, heating.meanSpeedAt(time));
    // A negative rate counts as zero, so the path never falls below v0 T. With v0 = 1, rate 0.2
    // and T = 10 it is 10 + 10 = 20.
    const double meanRate = std::max(0.0, heating.meanRate());
    const double path = params.electronSpeed * time + meanRate * time * time / 2.0;
    m_events = params.electronCount * path / freePathOf(params);
}

bool CostEstimate::mayExceed(double seconds) const
{
    // The threads are left out, so the bound is for one: 1e9 electron steps alone give 2000 s.
    return m_electronSteps * SlowestElectronStep + m_events * SlowestEvent > seconds;
}

// Two gases, at the record's speed and a far higher one within the step's bound, give the
// time of an electron's step and of an event.
void CostEstimate::measure()
{
    const double speed = m_options.params.electronSpeed;
    const double box = std::min(m_options.params.ionColumns, m_options.params.ionRows) * m_options.params.ionDistance;
    // The cap keeps the path in one step within half the shorter side: a side of 10 at 60 steps
    // per unit allows a speed of 300.
    const double faster = std::min(FasterSpeed * speed, 0.5 * box * m_options.stepsPerUnit);
    const Timing slow = timeStep(m_options, speed);
    double perElectronStep = slow.seconds / slow.electronSteps;
    double perEvent = 0.0;
    if (faster > 2.0 * speed) {
        const Timing fast = timeStep(m_options, faster);
        // Cramer's rule for steps * alpha + events * beta = seconds. With 100 steps in both gases,
        // 10 and 110 events, 12 and 32 s, the determinant is 10000, alpha 0.1 and beta 0.2.
        const double determinant = slow.electronSteps * fast.events - fast.electronSteps * slow.events;
        if (determinant > 0.0) {
            perElectronStep = (slow.seconds * fast.events - fast.seconds * slow.events) / determinant;
            perEvent = (fast.seconds * slow.electronSteps - slow.seconds * fast.electronSteps) / determinant;
        }
        // Timing noise can turn a cost negative; each is then taken from one gas as if it did no
        // other work.
        if (perElectronStep < 0.0 || perEvent < 0.0) {
            perElectronStep = slow.seconds / slow.electronSteps;
            perEvent = fast.events > 0.0 ? fast.seconds / fast.events : 0.0;
        }
    }
    const int threads = std::max(1, std::min(m_options.threads, availableCpus()));
    m_seconds = (m_electronSteps * perElectronStep + m_events * perEvent) / threads;
}
