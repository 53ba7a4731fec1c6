// Prints the state hashes of the model's pinned runs, one line each: "<run> <steps> <hash>".
// Built with the model alone, natively and for WebAssembly; the tests compare every line
// with state-hashes.txt. Arguments name the runs to make; none makes all but the soak.

#include <cstdio>
#include <string>
#include <vector>

#include "LorentzGas.h"
#include "PageSettings.h"
#include "PinnedState.h"

namespace {

// A fresh program's gas built from each record in turn, then stepped by ticks; its hash is
// printed after each number of steps.
struct Run
{
    std::string name;
    std::vector<SimulationParams> setUps;
    std::vector<int> printedSteps;
};

std::vector<Run> runs()
{
    const SimulationParams startUp = pageParams(12, 10, 64.5, 1000);
    SimulationParams inStep = pageParams(6, 5, 34.5, 10000);
    inStep.phaseMode = 0;
    SimulationParams fixedDiscs = pageParams(12, 10, 94.5, 2000);
    fixedDiscs.ionAmplitude = 0.0;
    constexpr int TicksPerHour = 60 * 60 * 60;
    return {
        {"page", PageSettings::startUpRecords(), {0, 600, 6000}},
        {"start-up", {startUp}, {0, 600}},
        {"second-set-up", {startUp, startUp}, {600}},
        {"24x20-at-34.5", {pageParams(24, 20, 34.5, 10000)}, {60}},
        {"24x20-at-94.5", {pageParams(24, 20, 94.5, 10000)}, {60}},
        {"6x5-in-step", {inStep}, {60}},
        {"12x10-fixed-discs", {fixedDiscs}, {600}},
        {"first-record", {PageSettings::firstRecord()}, {300}},
        {"soak-6x5", {pageParams(6, 5, 34.5, 200)}, {TicksPerHour}},
        {"soak-24x20", {pageParams(24, 20, 34.5, 200)}, {TicksPerHour}},
    };
}

void make(const Run &run)
{
    LorentzGas gas(run.setUps.front());
    for (size_t k = 1; k < run.setUps.size(); ++k)
        gas.setParams(run.setUps[k]);
    int steps = 0;
    for (int printed : run.printedSteps) {
        for (; steps < printed; ++steps)
            gas.advance(LorentzGas::Tick);
        std::printf("%s %d %016llx\n", run.name.c_str(), steps, static_cast<unsigned long long>(stateHash(gas)));
    }
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> chosen(argv + 1, argv + argc);
    for (const Run &run : runs()) {
        const bool soak = run.name.compare(0, 4, "soak") == 0;
        bool wanted = chosen.empty() ? !soak : false;
        for (const std::string &name : chosen)
            wanted = wanted || name == run.name;
        if (wanted)
            make(run);
    }
    return 0;
}
