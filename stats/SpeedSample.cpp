#include "SpeedSample.h"

#include <algorithm>
#include <cmath>

#include "LorentzGas.h"

SpeedSample SpeedSample::of(const LorentzGas &gas)
{
    return SpeedSample(gas.time(), gas.electrons(), gas.centreCollisions(), gas.wallReflections());
}

SpeedSample::SpeedSample(double time, const std::vector<Electron> &electrons,
                         std::uint64_t centreCollisions, std::uint64_t wallReflections)
    : m_row{time, 0.0, 0.0, 0.0, 0.0, centreCollisions, wallReflections}
{
    // The speeds of the last sample on this thread: their room is allocated once.
    thread_local std::vector<double> speeds;
    speeds.resize(electrons.size());
    summarise(electrons, speeds.data());
    count(speeds);
}

// Steps summed may add up to a hair less than the interval.
bool SpeedSample::isDue(double time, double lastTime, double interval, double step)
{
    return time - lastTime >= interval - step / 2.0;
}

int SpeedSample::stepsUntilDue(double time, double lastTime, double interval, double dt, int most)
{
    int steps = 0;
    while (steps < most) {
        time = time + dt;
        ++steps;
        if (isDue(time, lastTime, interval, dt))
            break;
    }
    return steps;
}

void SpeedSample::summarise(const std::vector<Electron> &electrons, double *speeds)
{
    double lowest = std::sqrt(squaredSpeed(electrons.front()));
    double highest = lowest;
    double sum = 0.0;
    double sumOfSquares = 0.0;
    for (const Electron &electron : electrons) {
        const double speedSquared = squaredSpeed(electron);
        const double speed = std::sqrt(speedSquared);
        *speeds++ = speed;
        lowest = std::min(lowest, speed);
        highest = std::max(highest, speed);
        sum += speed;
        sumOfSquares += speedSquared;
    }
    const double count = double(electrons.size());
    m_row.mean = sum / count;
    m_row.lowest = lowest;
    m_row.highest = highest;
    m_row.rms = std::sqrt(sumOfSquares / count);
}

// Four sets of counts, added up at the end, let speeds that fall into one bin be counted
// without each waiting for the one before. A speed that overflowed has no bin.
void SpeedSample::count(const std::vector<double> &speeds)
{
    constexpr size_t Ways = 4;
    std::array<Counts, Ways> counts{};
    const double lower = binsLower();
    const double span = binsUpper() - lower;
    for (size_t i = 0; i < speeds.size(); ++i) {
        const int bin = binOf(speeds[i], lower, span);
        if (bin >= 0)
            ++counts[i % Ways][size_t(bin)];
    }
    for (const Counts &way : counts) {
        for (size_t bin = 0; bin < size_t(BinCount); ++bin)
            m_counts[bin] += way[bin];
    }
}
