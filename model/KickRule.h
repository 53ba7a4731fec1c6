#ifndef KICKRULE_H
#define KICKRULE_H

#include "SimulationParams.h"

// What a scattering centre adds to the mirrored velocity along the normal n, with theta the
// centre's phase at the contact:
// - Amplitude: A cos(theta), the demonstration's rule;
// - ElasticWall: 2 A omega cos(theta), that of an elastic heavy wall moving with the surface's
//   true speed u = A omega cos(theta), v' = v - 2((v - u).n) n.
enum class KickRule { Amplitude, ElasticWall };

// The kick's factor of cos(theta), in length per unit of model time.
inline double kickScale(const SimulationParams &params, KickRule rule)
{
    return rule == KickRule::ElasticWall ? 2.0 * params.ionAmplitude * params.ionFrequency : params.ionAmplitude;
}

#endif // KICKRULE_H
