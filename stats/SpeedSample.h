#ifndef SPEEDSAMPLE_H
#define SPEEDSAMPLE_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "Electron.h"
#include "SampleRow.h"

class LorentzGas;

// One look at the electrons' speeds: the lowest, highest, mean and root mean square speed,
// the model's event counts, and the speeds counted in 30 equal bins over
// [lowest - 1, highest + 1), the padding keeping every speed strictly inside.
class SpeedSample
{
public:
    static constexpr int BinCount = 30;
    using Counts = std::array<std::uint32_t, BinCount>;

    // Samples the model as it stands; it needs at least one electron.
    static SpeedSample of(const LorentzGas &gas);
    SpeedSample(double time, const std::vector<Electron> &electrons, std::uint64_t centreCollisions,
                std::uint64_t wallReflections);

    // Whether a sample is due at model time `time` when the last one was taken at
    // `lastTime`: once `interval` has passed, within half of the model's step.
    static bool isDue(double time, double lastTime, double interval, double step);
    // How many steps of dt from model time `time` (1 to most) make a sample due, the time
    // summed step by step as the model sums it; most where none of them does.
    static int stepsUntilDue(double time, double lastTime, double interval, double dt, int most);
    // The bin of value among BinCount equal bins from lower over span, or -1 for none (below
    // lower, or not a number). Rounding, or a value beyond the bins, ends in the top bin.
    static int binOf(double value, double lower, double span)
    {
        const double position = (value - lower) * BinCount / span;
        return position >= 0.0 ? int(std::min(position, BinCount - 1.0)) : -1;
    }

    const SampleRow &row() const { return m_row; }
    double binsLower() const { return m_row.lowest - 1.0; }
    double binsUpper() const { return m_row.highest + 1.0; }
    // Bin i spans binsLower() + (i .. i + 1) / BinCount of the range.
    const Counts &counts() const { return m_counts; }

private:
    // Also puts each electron's speed into speeds.
    void summarise(const std::vector<Electron> &electrons, double *speeds);
    void count(const std::vector<double> &speeds);

    SampleRow m_row;
    Counts m_counts{};
};

#endif // SPEEDSAMPLE_H
