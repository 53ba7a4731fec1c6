/*
 * Scans the electrons in one pass, comparing squared distances and squared speeds, so only
 * speedOf(), and meanSpeed() through it, takes a root.
 */
#include "ElectronSearch.h"

#include <cmath>

int ElectronSearch::nearest(const std::vector<Electron> &electrons, double x, double y, double reach)
{
    int found = -1;
    double nearestSquared = reach * reach;
    for (size_t i = 0; i < electrons.size(); ++i) {
        const double dx = electrons[i].x - x;
        const double dy = electrons[i].y - y;
        const double distanceSquared = dx * dx + dy * dy;
        // An electron exactly at reach counts, but only as the first hit: with reach 5, an offset
        // of (3, 4) passes as 25 <= 25, and a later one at 25 doesn't replace it.
        if (distanceSquared <= nearestSquared && (found < 0 || distanceSquared < nearestSquared)) {
            nearestSquared = distanceSquared;
            found = int(i);
        }
    }
    return found;
}

int ElectronSearch::fastest(const std::vector<Electron> &electrons)
{
    int found = -1;
    // Below any squared speed, so an electron at rest is still found, as 0 > -1.
    double fastestSquared = -1.0;
    for (size_t i = 0; i < electrons.size(); ++i) {
        const double speedSquared = squaredSpeed(electrons[i]);
        if (speedSquared > fastestSquared) {
            fastestSquared = speedSquared;
            found = int(i);
        }
    }
    return found;
}

double ElectronSearch::meanSpeed(const std::vector<Electron> &electrons)
{
    // Without this, the division below would be 0.0 / 0.0, a NaN.
    if (electrons.empty())
        return 0.0;
    double sum = 0.0;
    for (const Electron &electron : electrons)
        sum += speedOf(electron);
    return sum / double(electrons.size());
}

double ElectronSearch::speedOf(const Electron &electron)
{
    return std::sqrt(squaredSpeed(electron));
}
