#ifndef PULSATINGRADIUS_H
#define PULSATINGRADIUS_H

#include <cmath>

#include "SimulationParams.h"

// The radius law of every centre: at model time t its pulsation stands at the angle
// theta = ionFrequency t + phase (rad), its radius is R = ionRadius + ionAmplitude sin theta and
// its surface moves outwards at ionAmplitude cos theta (length per time unit, without a factor
// of the frequency). No contact margin.

inline double pulsationAngle(const SimulationParams &params, double phase, double t)
{
    return params.ionFrequency * t + phase;
}

inline double radiusAtAngle(const SimulationParams &params, double theta)
{
    return params.ionRadius + params.ionAmplitude * std::sin(theta);
}

inline double radiusAt(const SimulationParams &params, double phase, double t)
{
    return radiusAtAngle(params, pulsationAngle(params, phase, t));
}

inline double surfaceSpeedAtAngle(const SimulationParams &params, double theta)
{
    return params.ionAmplitude * std::cos(theta);
}

#endif // PULSATINGRADIUS_H
