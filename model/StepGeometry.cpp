#include "StepGeometry.h"

// k times cellSize is at most a few steps of one unit in the last place away from the bound.
std::vector<double> cellBounds(double cellSize, int count)
{
    std::vector<double> bounds(size_t(count) + 1);
    bounds.front() = -HUGE_VAL;
    bounds.back() = HUGE_VAL;
    const double lastCell = double(count - 1);
    for (int k = 1; k < count; ++k) {
        double bound = k * cellSize;
        while (cellOf(bound, cellSize, lastCell) >= k)
            bound = std::nextafter(bound, -HUGE_VAL);
        while (cellOf(bound, cellSize, lastCell) < k)
            bound = std::nextafter(bound, HUGE_VAL);
        bounds[size_t(k)] = bound;
    }
    return bounds;
}

bool alongTheAxes(const Wall (&walls)[4])
{
    return walls[0].a == 0.0 && walls[0].b == 1.0 && walls[1].a == -1.0 && walls[1].b == 0.0
        && walls[2].a == 0.0 && walls[2].b == -1.0 && walls[3].a == 1.0 && walls[3].b == 0.0;
}
