#ifndef PULSATINGRADIUS_H
#define PULSATINGRADIUS_H

#include "SimulationParams.h"
#include "SineCosine.h"

// The radius law of every centre: at model time t its pulsation stands at the angle
// theta = ionFrequency t + phase (rad), and its radius is R = ionRadius + ionAmplitude sin theta,
// without any contact margin.

inline double pulsationAngle(const SimulationParams &params, double phase, double t)
{
    return params.ionFrequency * t + phase;
}

// The radius where sin theta is sineOfAngle.
inline double radiusAtSine(const SimulationParams &params, double sineOfAngle)
{
    return params.ionRadius + params.ionAmplitude * sineOfAngle;
}

inline double radiusAtAngle(const SimulationParams &params, double theta)
{
    return radiusAtSine(params, sine(theta));
}

inline double radiusAt(const SimulationParams &params, double phase, double t)
{
    return radiusAtAngle(params, pulsationAngle(params, phase, t));
}

#endif // PULSATINGRADIUS_H
