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
// - spread: each collision moves v by about kappa cos(theta) cos(alpha), variance kappa^2 / 3,
//   so sigma^2(t) = kappa^2 / (3 l) times the path v0 t + meanRate t^2 / 2, and late v / t is
//   gamma-distributed with shape k = 3 A omega / kappa + 1/2.
// The derivation holds where the phases are spread (met at random), the free area of a cell
// changes by less than half over a period and the electrons start at 3 A omega or faster.
// Rates in speed per unit of model time; infinite free path and no heating without discs.
class HeatingEstimate
{
public:
    HeatingEstimate(const SimulationParams &params, KickRule rule);

    double freePath() const { return m_freePath; }
    double meanRate() const { return m_meanRate; }
    // Whether the record lies within the derivation's range.
    bool applies() const { return m_applies; }
    double rmsRate() const { return m_rmsRate; }
    // <v>(t) = v0 + meanRate t.
    double meanSpeedAt(double t) const;
    // The root of <v^2>(t) = v0^2 + 2 rmsRate (v0 t + meanRate t^2 / 2).
    double rmsSpeedAt(double t) const;
    // sigma^2(t) = kappa^2 (v0 t + meanRate t^2 / 2) / (3 l).
    double varianceAt(double t) const;
    double gammaShape() const { return m_gammaShape; }
    // The widest swing of a cell's free area that the range allows: max / min below it.
    static constexpr double MostFreeAreaSwing = 1.5;
    // The slowest start that the range allows, in units of the surface's speed A omega.
    static constexpr double LeastStartOverSurface = 3.0;

private:
    double m_startSpeed;
    double m_freePath;
    double m_meanRate;
    double m_rmsRate;
    double m_variancePerPath;
    double m_gammaShape;
    bool m_applies;
};

#endif // HEATINGESTIMATE_H
