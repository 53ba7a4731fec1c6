#include "LorentzGas.h"

#include "DiscsAtStart.h"
#include "Pi.h"
#include "PulsatingRadius.h"
#include "SineCosine.h"
#ifndef LORENTZ_SINGLE_THREAD
#include "WorkerPool.h"
#endif

#include <algorithm>
#ifndef LORENTZ_SINGLE_THREAD
#include <atomic>
#endif
#include <cmath>
#include <utility>

namespace {

#ifndef LORENTZ_SINGLE_THREAD
// Work shared out over threads comes in about this many pieces per thread.
constexpr size_t SharesPerThread = 4;

// Takes the next block of the items up to count from the counter next: a share of those still
// left, at least least items. Returns the block's first item, count or more once none is left.
size_t takeBlock(std::atomic<size_t> &next, size_t count, size_t shares, size_t least, size_t &size)
{
    size_t first = next.load();
    do {
        size = std::max(least, (count - std::min(first, count)) / shares);
    } while (!next.compare_exchange_weak(first, first + size));
    return first;
}
#endif

} // namespace

LorentzGas::LorentzGas(const SimulationParams &params)
    : m_params(params)
{
    setParams(params);
}

LorentzGas::~LorentzGas() = default;

double LorentzGas::radiusAt(const Ion &ion, double t) const
{
    return ::radiusAt(m_params, ion.phase, t);
}

void LorentzGas::setParams(const SimulationParams &params)
{
    m_params = params;
    m_time = 0.0;
    m_counts = EventCounts();
    m_width = double(params.ionColumns) * params.ionDistance;
    m_height = double(params.ionRows) * params.ionDistance;
    placeIons();
    if (m_params.phaseMode == 1)
        shufflePhases();
    placeElectrons();
    buildWalls();
    m_step.setUp(m_params, m_width, m_height, m_walls, m_ions);
}

void LorentzGas::placeIons()
{
    m_ions.clear();
    if (m_params.ionColumns <= 0 || m_params.ionRows <= 0)
        return;
    m_ions.reserve(size_t(m_params.ionColumns) * size_t(m_params.ionRows));
    for (int i = 0; i < m_params.ionRows; ++i) {
        for (int j = 0; j < m_params.ionColumns; ++j)
            m_ions.push_back(Ion{(j + 0.5) * m_params.ionDistance, (i + 0.5) * m_params.ionDistance, 0.0});
    }
}

// Phases 2 pi k / N, dealt out in the order of the standard random shuffle.
void LorentzGas::shufflePhases()
{
    const size_t n = m_ions.size();
    std::vector<double> phases(n);
    // In this order of operations: 2 pi k / n rounds differently, and the pinned states
    // depend on every phase's last bit.
    for (size_t k = 0; k < n; ++k)
        phases[k] = (double(k) / double(n)) * 2.0 * Pi;
    for (size_t k = 1; k < n; ++k)
        std::swap(phases[k], phases[size_t(m_random.next()) % (k + 1)]);
    for (size_t k = 0; k < n; ++k)
        m_ions[k].phase = phases[k];
}

void LorentzGas::placeElectrons()
{
    const DiscsAtStart discs(m_params, m_ions);
    m_electrons.clear();
    m_electrons.reserve(m_params.electronCount);
    while (m_electrons.size() < m_params.electronCount) {
        // y is drawn before x: the page's electrons, pinned bit for bit, come from the
        // generator's draws in this order.
        const double fy = m_random.nextFraction();
        const double fx = m_random.nextFraction();
        const double x = fx * m_width;
        const double y = fy * m_height;
        if (discs.cover(x, y))
            continue;
        const double theta = 2.0 * m_random.nextFraction() * Pi;
        m_electrons.push_back(Electron{x, y, m_params.electronSpeed * cosine(theta),
                                       m_params.electronSpeed * sine(theta)});
    }
}

void LorentzGas::buildWalls()
{
    const double corners[5][2] = {{0.0, 0.0}, {m_width, 0.0}, {m_width, m_height}, {0.0, m_height}, {0.0, 0.0}};
    for (int k = 0; k < 4; ++k)
        m_walls[k] = Wall::through(corners[k][0], corners[k][1], corners[k + 1][0], corners[k + 1][1]);
}

void LorentzGas::advance(double dt, int steps)
{
    if (steps < 1)
        return;
    for (int done = 0; done < steps;) {
        const int preparation = std::min(steps - done, m_step.longestPreparation());
#ifndef LORENTZ_SINGLE_THREAD
        if (m_pool) {
            prepareInParts(m_time, dt, preparation);
            advanceInParts();
        } else
#endif
        {
            m_step.begin(m_time, dt, preparation);
            m_step.advanceElectrons(m_electrons.data(), m_electrons.data() + m_electrons.size(), m_counts);
        }
        m_time = m_step.endTime();
        done += preparation;
    }
}

void LorentzGas::setKickRule(KickRule rule)
{
    m_kickRule = rule;
    m_step.setKickRule(rule);
}

void LorentzGas::setThreadCount(int n)
{
#ifdef LORENTZ_SINGLE_THREAD
    (void)n;
#else
    n = std::max(n, 1);
    if (n == m_threadCount)
        return;
    m_pool.reset();
    if (n > 1)
        m_pool = std::make_unique<WorkerPool>(n);
    m_threadCount = n;
#endif
}

#ifndef LORENTZ_SINGLE_THREAD

// The centres' terms over the steps, shared out in ranges of centres where there are enough
// of them to be worth the threads' meeting.
void LorentzGas::prepareInParts(double t0, double dt, int steps)
{
    constexpr size_t LeastTermsToShare = 4096;
    m_step.planSteps(t0, dt, steps);
    const size_t centres = m_step.centreCount();
    if (centres * size_t(steps) < LeastTermsToShare) {
        m_step.prepareCentres(0, centres);
        return;
    }
    const size_t shares = size_t(m_threadCount) * SharesPerThread;
    const size_t rangeSize = (centres + shares - 1) / shares;
    std::atomic<size_t> nextRange{0};
    m_pool->run([&](int) {
        for (size_t first = nextRange.fetch_add(rangeSize); first < centres; first = nextRange.fetch_add(rangeSize))
            m_step.prepareCentres(first, std::min(first + rangeSize, centres));
    });
}

// The threads take contiguous blocks of electrons in turn, each over every prepared step, so
// that a thread slowed down by other programs holds up the others by one block at most; the
// electrons do not interact, so the split changes no result. Each block is a share of the
// electrons still left, so that the blocks shrink towards the end of the steps and the
// threads finish close together; it carries at least about a thousand electron steps and 64
// electrons, which keeps apart the cache lines that threads write. Each thread counts on its
// own and adds its counts once at the end.
void LorentzGas::advanceInParts()
{
    constexpr size_t LeastBlockSteps = 1024;
    constexpr size_t LeastBlock = 64;
    const size_t leastBlock = std::max(LeastBlock, LeastBlockSteps / size_t(m_step.preparedSteps()));
    const size_t shares = size_t(m_threadCount) * SharesPerThread;
    m_partCounts.assign(size_t(m_threadCount), EventCounts());
    Electron *const electrons = m_electrons.data();
    const size_t count = m_electrons.size();
    std::atomic<size_t> nextBlock{0};
    m_pool->run([&](int part) {
        EventCounts counts;
        size_t size = 0;
        for (size_t first = takeBlock(nextBlock, count, shares, leastBlock, size); first < count;
             first = takeBlock(nextBlock, count, shares, leastBlock, size))
            m_step.advanceElectrons(electrons + first, electrons + std::min(first + size, count), counts);
        m_partCounts[size_t(part)] += counts;
    });
    for (const EventCounts &counts : m_partCounts)
        m_counts += counts;
}

#endif // LORENTZ_SINGLE_THREAD
