#ifndef PINNEDSTATE_H
#define PINNEDSTATE_H

#include <cstring>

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
            unsigned long long bits;
            static_assert(sizeof bits == sizeof value, "a hash of 64-bit words");
            std::memcpy(&bits, &value, sizeof bits);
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

#endif // PINNEDSTATE_H
