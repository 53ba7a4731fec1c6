#ifndef MODELFIXTURES_H
#define MODELFIXTURES_H

#include <QByteArray>

#include <cmath>
#include <cstdio>

#include "Electron.h"
#include "PageSettings.h"
#include "Simulation.h"
#include "SimulationParams.h"
#include "kernel/PinnedState.h"

// What the model tests share.

constexpr double Tick = Simulation::Tick;

// An electron printed to the last bit, so that a failure shows what differed.
inline QByteArray fullPrecision(const Electron &e)
{
    char text[128];
    std::snprintf(text, sizeof text, "%.17g %.17g %.17g %.17g", e.x, e.y, e.vx, e.vy);
    return QByteArray(text);
}

inline double speedOf(const Electron &e)
{
    return std::sqrt(e.vx * e.vx + e.vy * e.vy);
}

#endif // MODELFIXTURES_H
