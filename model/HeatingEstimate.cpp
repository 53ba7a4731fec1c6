/*
 * Reduces a record and a kick rule to a free path and constant rates in the constructor; the
 * functions of time then evaluate closed forms in t from those coefficients.
 */
#include "HeatingEstimate.h"

#include <algorithm>
#include <cmath>

#include "Pi.h"

HeatingEstimate::HeatingEstimate(const SimulationParams &params, KickRule rule)
    : m_startSpeed(params.electronSpeed)
{
    const double r0 = params.ionRadius;
    const double a = params.ionAmplitude;
    const double surfaceSpeed = a * params.ionFrequency;
    const double kappa = kickScale(params, rule);
    const double freeArea = params.ionDistance * params.ionDistance - Pi * (r0 * r0 + a * a / 2.0);
    // Without a positive radius the path is infinite, so the divisions by it below give zero rates
    // and zero variance.
    m_freePath = r0 > 0.0 ? freeArea / (2.0 * r0) : HUGE_VAL;
    const double gainPerCollision = kappa * (surfaceSpeed + kappa / 2.0);  // <d(v^2)>
    m_rmsRate = gainPerCollision / (2.0 * m_freePath);
    m_meanRate = kappa * (surfaceSpeed + kappa / 6.0) / (2.0 * m_freePath);
    m_variancePerPath = kappa * kappa / (3.0 * m_freePath);
    // With ElasticWall and a positive kappa = 2 A omega, this is 3/2 + 1/2 = 2.
    m_gammaShape = kappa > 0.0 ? 3.0 * surfaceSpeed / kappa + 0.5 : HUGE_VAL;
    const double cell = params.ionDistance * params.ionDistance;
    const double smallest = std::max(r0 - a, 0.0);
    const double freeAreaSwing = (cell - Pi * smallest * smallest) / (cell - Pi * (r0 + a) * (r0 + a));
    m_applies = params.phaseMode == 1 && freeAreaSwing < MostFreeAreaSwing
        && params.electronSpeed >= LeastStartOverSurface * std::fabs(surfaceSpeed);
}

double HeatingEstimate::meanSpeedAt(double t) const
{
    return m_startSpeed + m_meanRate * t;
}

double HeatingEstimate::rmsSpeedAt(double t) const
{
    // The rms and mean rates differ by half of m_variancePerPath, so this square equals
    // meanSpeedAt() squared plus varianceAt(); changing one coefficient alone breaks that.
    return std::sqrt(m_startSpeed * m_startSpeed + 2.0 * m_rmsRate * (m_startSpeed * t + m_meanRate * t * t / 2.0));
}

double HeatingEstimate::varianceAt(double t) const
{
    return m_variancePerPath * (m_startSpeed * t + m_meanRate * t * t / 2.0);
}
