#include "DiscsAtStart.h"

#include "PulsatingRadius.h"

#include <algorithm>
#include <cfloat>

DiscsAtStart::DiscsAtStart(const SimulationParams &params, const std::vector<Ion> &ions)
    : m_ions(ions)
{
    if (!ions.empty()) {
        m_columns = params.ionColumns;
        m_rows = params.ionRows;
    }
    m_limits.reserve(ions.size());
    for (const Ion &ion : ions) {
        const double r0 = radiusAt(params, ion.phase, 0.0);
        m_limits.push_back(r0 * r0 + DBL_EPSILON);
    }
    if (!m_limits.empty())
        m_largestLimit = *std::max_element(m_limits.begin(), m_limits.end());
}

// The rounded dx^2 + dy^2 is never below the rounded dx^2 alone (nor dy^2), so only centres
// whose column and row each pass the largest limit on their own can cover the point; the
// other centres are not tested. All centres of a column share x, all of a row share y.
bool DiscsAtStart::cover(double x, double y) const
{
    int firstColumn = m_columns;
    int lastColumn = -1;
    for (int column = 0; column < m_columns; ++column) {
        const double dx = x - m_ions[size_t(column)].x;
        if (dx * dx <= m_largestLimit) {
            firstColumn = std::min(firstColumn, column);
            lastColumn = column;
        }
    }
    if (lastColumn < 0)
        return false;
    for (int row = 0; row < m_rows; ++row) {
        const double dy = y - m_ions[size_t(row) * size_t(m_columns)].y;
        if (dy * dy <= m_largestLimit && coversInColumns(x, y, row, firstColumn, lastColumn))
            return true;
    }
    return false;
}

bool DiscsAtStart::coversInColumns(double x, double y, int row, int firstColumn, int lastColumn) const
{
    const size_t rowStart = size_t(row) * size_t(m_columns);
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const Ion &ion = m_ions[rowStart + size_t(column)];
        const double dx = x - ion.x;
        const double dy = y - ion.y;
        if (m_limits[rowStart + size_t(column)] >= dx * dx + dy * dy)
            return true;
    }
    return false;
}
