#ifndef PINNEDSTATE_H
#define PINNEDSTATE_H

#include <string>
#include <vector>

#include "DoubleBits.h"
#include "LorentzGas.h"
#include "PageSettings.h"
#include "SimulationParams.h"

// What the pinned hashes are made of, for the tests with Qt and the kernel's own programs.

// FNV-1a over the bit patterns of every electron's x, y, vx, vy, low byte first. 64 bits
// (unsigned long long, which is also Qt's quint64).
inline unsigned long long stateHash(const LorentzGas &gas)
{
    unsigned long long hash = 1469598103934665603ull;
    for (const Electron &e : gas.electrons()) {
        for (double value : {e.x, e.y, e.vx, e.vy}) {
            const unsigned long long bits = bitsOf(value);
            for (int byte = 0; byte < 8; ++byte) {
                hash ^= (bits >> (8 * byte)) & 0xFFu;
                hash *= 1099511628211ull;
            }
        }
    }
    return hash;
}

// The page's record with one grid, spacing and electron count.
inline SimulationParams pageParams(int columns, int rows, double ionDistance, unsigned electrons)
{
    SimulationParams params = PageSettings::startUpRecord();
    params.ionColumns = columns;
    params.ionRows = rows;
    params.ionDistance = ionDistance;
    params.electronCount = electrons;
    return params;
}

// A fresh program's gas built from each record in turn, then stepped by ticks; its hash is
// pinned after each number of steps, in state-hashes.txt as "<name> <steps> <hash>".
struct PinnedRun
{
    std::string name;
    std::vector<SimulationParams> setUps;
    std::vector<int> pinnedSteps;

    // The soak's runs take an hour of model time each.
    bool isSoak() const { return name.compare(0, 4, "soak") == 0; }
};

inline std::vector<PinnedRun> pinnedRuns()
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

#endif // PINNEDSTATE_H
