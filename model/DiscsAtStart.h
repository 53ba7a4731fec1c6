#ifndef DISCSATSTART_H
#define DISCSATSTART_H

#include <vector>

#include "Ion.h"
#include "SimulationParams.h"

// The centres' discs as they stand at model time 0, against which the set-up tests every
// candidate start position of an electron.
class DiscsAtStart
{
public:
    // The centres as the set-up lays them out: row-major, every column at one x, every row at one y.
    DiscsAtStart(const SimulationParams &params, const std::vector<Ion> &ions);

    // Whether (x, y) lies in or on some disc: r0^2 + DBL_EPSILON >= dx^2 + dy^2 for some centre.
    bool cover(double x, double y) const;

private:
    bool coversInColumns(double x, double y, int row, int firstColumn, int lastColumn) const;

    const std::vector<Ion> &m_ions;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<double> m_limits;  // r0^2 + DBL_EPSILON of every centre
    double m_largestLimit = 0.0;
};

#endif // DISCSATSTART_H
