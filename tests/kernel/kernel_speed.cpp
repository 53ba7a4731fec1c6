// Times the step of the model built alone, natively or for WebAssembly: 10 000 electrons at the
// page's record on each of its grids at its smallest and largest spacing, over the first 600
// ticks of a fresh gas, as bench_simulation's advanceStep; the median of five runs, in
// nanoseconds per electron per step, one line a case.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "LorentzGas.h"
#include "PageSettings.h"

namespace {

constexpr unsigned Electrons = 10000;
constexpr int Ticks = 600;
constexpr int Runs = 5;

double nanosecondsPerElectronStep(const SimulationParams &params)
{
    LorentzGas gas(params);
    std::vector<double> runs;
    for (int run = 0; run < Runs; ++run) {
        gas.setParams(params);
        const auto start = std::chrono::steady_clock::now();
        for (int tick = 0; tick < Ticks; ++tick)
            gas.advance(LorentzGas::Tick);
        const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        runs.push_back(took.count() / (double(Ticks) * Electrons));
    }
    std::sort(runs.begin(), runs.end());
    return runs[Runs / 2];
}

} // namespace

int main()
{
    SimulationParams params = PageSettings::startUpRecord();
    params.electronCount = Electrons;
    for (const PageSettings::Grid &grid : PageSettings::grids()) {
        for (int slider : {0, PageSettings::SpacingSteps}) {
            params.ionColumns = grid.columns;
            params.ionRows = grid.rows;
            params.ionDistance = PageSettings::spacingAt(slider, params);
            std::printf("%s at %.1f: %.1f ns per electron per step\n", grid.text().c_str(), params.ionDistance,
                        nanosecondsPerElectronStep(params));
        }
    }
    return 0;
}
