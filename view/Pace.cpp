/*
 * Keeps one shared table of paces and derives each label from its two numbers.
 */
#include "Pace.h"

const std::vector<Pace> &Pace::choices()
{
    static const std::vector<Pace> paces{{1, 4}, {1, 2}, {1, 1}, {2, 1}, {5, 1}, {10, 1}, {20, 1}};
    return paces;
}

QString Pace::text() const
{
    if (ticks == 4)
        return QStringLiteral("×¼");
    if (ticks == 2)
        return QStringLiteral("×½");
    // Listed paces reaching here have one tick, so {5, 1} gives ×5.
    return QStringLiteral("×%1").arg(steps);
}
