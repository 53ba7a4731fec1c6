/*
 * Keeps an axis range steady, moving it only when the data no longer suit it.
 */
#include "HeldRange.h"

#include <algorithm>

bool HeldRange::holds(double lower, double upper) const
{
    return m_set && lower >= m_lower && upper <= m_upper && 2.0 * (upper - lower) >= m_upper - m_lower;
}

bool HeldRange::fit(double lower, double upper)
{
    if (holds(lower, upper))
        return false;
    // Data 10 to 20 give 7.5 to 22.5.
    const double margin = 0.25 * (upper - lower);
    m_lower = std::max(0.0, lower - margin);
    m_upper = upper + margin;
    m_set = true;
    return true;
}
