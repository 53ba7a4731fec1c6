#ifndef HEATINGESTIMATE_H
#define HEATINGESTIMATE_H

#include "KickRule.h"
#include "SimulationParams.h"

// What the theory expects of a record's gas, for a kick w = kappa cos(theta) along the normal
// (kappa = A for KickRule::Amplitude, 2 A omega for KickRule::ElasticWall), phases met at
// random and speeds well above the surfaces' own:
// - free path: l = pi |Q| / |dQ| over the discs alone, with the phase-averaged disc area
//   pi (R0^2 + A^2 / 2) and perimeter 2 pi R0, per cell (d^2 - pi (R0^2 + A^2 / 2)) / (2 R0);
// - per collision <d(v^2)> = kappa (A omega + kappa / 2), so d<v^2>/dt / (2 <v>) = rmsRate;
// - per collision <dv> = kappa (A omega + kappa / 6) / (2 v), the random kicks' (Ito) term
//   taken off, so d<v>/dt = meanRate, constant.
// Rates in speed per unit of model time; infinite free path and no heating without discs.
class HeatingEstimate
{
public:
    HeatingEstimate(const SimulationParams &params, KickRule rule);

    double freePath() const { return m_freePath; }
    double gainPerCollision() const { return m_gainPerCollision; }
    double meanRate() const { return m_meanRate; }
    double rmsRate() const { return m_rmsRate; }
    // <v>(t) = v0 + meanRate t.
    double meanSpeedAt(double t) const;
    // The root of <v^2>(t) = v0^2 + 2 rmsRate (v0 t + meanRate t^2 / 2).
    double rmsSpeedAt(double t) const;

private:
    double m_startSpeed;
    double m_freePath;
    double m_gainPerCollision;
    double m_meanRate;
    double m_rmsRate;
};

#endif // HEATINGESTIMATE_H
