/*
 * Predicts from the last recorded call how many steps still fit in a tick.
 */
#include "TickBudget.h"

#include <algorithm>
#include <cmath>

int TickBudget::stepsThatFit(double elapsedMs, int steps, bool tickStart) const
{
    if (steps <= 0)
        return 0;
    const int least = tickStart ? 1 : 0;
    if (m_msPerStep < 0.0)
        return least;
    const double left = m_shareMs - elapsedMs;
    if (m_msPerStep == 0.0 || left >= steps * m_msPerStep)
        return steps;
    // With 6 ms left at 2.5 a step this gives 2; an overspent share counts as 0.
    return std::max(least, int(std::floor(std::max(left, 0.0) / m_msPerStep)));
}

void TickBudget::record(int steps, double ms)
{
    if (steps > 0)
        m_msPerStep = ms / steps;
}
