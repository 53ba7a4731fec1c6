#ifndef STEPGEOMETRY_H
#define STEPGEOMETRY_H

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Electron.h"
#include "SimulationParams.h"
#include "Wall.h"

// The geometry of the time step, as small functions over explicit inputs. Lengths in model
// units, times in model time units.

// A stretch of model time searched for one event: from t0 over dt. An event must come before
// latestEventTime = dt + DBL_EPSILON. A wall whose distance is at least wallReach times the
// electron's speed towards it cannot be reached before then, even after rounding.
struct Interval
{
    double t0;
    double dt;
    double latestEventTime;
    double wallReach;
};

// The interval from t0 over dt. For an interval of (almost) -DBL_EPSILON the reach would
// round badly; no wall is out of reach then.
inline Interval intervalFrom(double t0, double dt)
{
    const double latest = dt + DBL_EPSILON;
    const bool tinyReach = latest > 0.0 && latest < DBL_EPSILON;
    return Interval{t0, dt, latest, tinyReach ? HUGE_VAL : 2.0 * latest};
}

// Whether an event at s from the interval's start counts: 0 < s < dt + DBL_EPSILON; false for
// not a number.
inline bool liesIn(const Interval &interval, double s)
{
    return (s > 0.0) & (s < interval.latestEventTime);
}

// A centre at (x, y) with what its contact test needs during one interval, over which its
// radius is taken to run linearly from r1 to r2.
struct CircleTerms
{
    double x;
    double y;
    double phase;
    double r1Squared;    // square of the radius at the interval's start
    double rateSquared;  // square of the radius' rate of change over the interval
    double growthTerm;   // (r2 - r1) (2 r1) / dt
};

inline CircleTerms circleTerms(double x, double y, double phase, double r1, double r2, double dt)
{
    const double rate = (r2 - r1) / dt;
    return CircleTerms{x, y, phase, r1 * r1, rate * rate, (r2 - r1) * (2.0 * r1) / dt};
}

// The square root of x, not a number where x is negative or not a number; every root of the
// step is taken here. Unless a build drops errno for the maths functions, the compiler guards
// std::sqrt with a test that calls the C library for a negative argument; the processor's
// root instruction has no such path (the intrinsic's form would add a move that clears the
// register's upper half). Elsewhere the root of |x| is made not a number for a negative x,
// which never takes the library's error path either.
inline double squareRoot(double x)
{
#if defined(__x86_64__) && defined(__GNUC__)
    double root;
    __asm__("sqrtsd %1, %0" : "=x"(root) : "x"(x));
    return root;
#else
    return std::sqrt(std::fabs(x)) + (x >= 0.0 ? 0.0 : NAN);
#endif
}

// The two times s0 <= s1 (for a > 0) from the interval's start at which the moving point
// touches the circle: |p + v s - c| = r1 + k s; not a number where it never does.
struct ContactRoots
{
    double s0;
    double s1;
};

// speedSquared is vx^2 + vy^2 of the electron.
inline ContactRoots contactRoots(const Electron &e, double speedSquared, const CircleTerms &circle)
{
    const double dx = e.x - circle.x;
    const double dy = e.y - circle.y;
    const double a = speedSquared - circle.rateSquared;
    const double b = 2.0 * dx * e.vx + 2.0 * dy * e.vy - circle.growthTerm;
    const double c = dx * dx + dy * dy - circle.r1Squared;
    const double discriminant = b * b - c * (4.0 * a);
    // A negative or non-numeric discriminant gives non-numeric roots, which fail the test of
    // the interval like every root outside it; so the roots are taken without a branch on it,
    // which would come at random.
    const double m = squareRoot(discriminant);
    return ContactRoots{(-b - m) / (2.0 * a), (m - b) / (2.0 * a)};
}

inline bool rootInInterval(const ContactRoots &roots, const Interval &interval)
{
    return liesIn(interval, roots.s0) | liesIn(interval, roots.s1);
}

// Grid cell of a coordinate: trunc(coordinate / cellSize), limited to at most lastCell, the
// cell count - 1, and then to at least 0. For a quotient of at least 0 truncating after the
// upper limit gives the same cell, and a negative one ends at 0 either way, so one
// conversion does it.
inline int cellOf(double coordinate, double cellSize, double lastCell)
{
    const double cell = coordinate / cellSize;
    return int(std::max(0.0, std::min(cell, lastCell)));
}

// The square cells of the grid of centres, one centre in each, row-major.
struct CellGrid
{
    double cellSize = 0.0;
    double lastColumn = 0.0;  // the column count - 1
    double lastRow = 0.0;     // the row count - 1
    size_t columns = 0;

    // The grid of the record's centres.
    static CellGrid of(const SimulationParams &params)
    {
        return CellGrid{params.ionDistance, double(params.ionColumns - 1), double(params.ionRows - 1),
                        size_t(params.ionColumns)};
    }
};

// The columns and rows of the cells that hold a segment's two end points, start and end.
struct CellRange
{
    int startColumn;
    int endColumn;
    int startRow;
    int endRow;
};

// The range of the segment from (x, y) to (xe, ye).
inline CellRange cellRange(const CellGrid &grid, double x, double y, double xe, double ye)
{
    return CellRange{cellOf(x, grid.cellSize, grid.lastColumn), cellOf(xe, grid.cellSize, grid.lastColumn),
                     cellOf(y, grid.cellSize, grid.lastRow), cellOf(ye, grid.cellSize, grid.lastRow)};
}

// The centres whose cells a segment's rectangle of cells covers: rows of rowLength + 1
// centres, the first starting at firstIndex, the last at lastIndex. Every disc lies inside
// its own cell, and a segment inside the rectangle of cells that holds its two end points.
struct CellSpan
{
    size_t firstIndex;
    size_t lastIndex;
    size_t rowLength;
};

inline CellSpan spanOf(const CellGrid &grid, const CellRange &range)
{
    return CellSpan{size_t(std::min(range.startColumn, range.endColumn))
                        + size_t(std::min(range.startRow, range.endRow)) * grid.columns,
                    size_t(std::max(range.startColumn, range.endColumn))
                        + size_t(std::max(range.startRow, range.endRow)) * grid.columns,
                    size_t(std::abs(range.endColumn - range.startColumn))};
}

// Whether a span's rows are more than three cells long, or it has more than three rows (on a
// grid of more than one column): more cells than a short flight's few.
inline bool isLongSpan(const CellSpan &span, size_t columns)
{
    return (span.rowLength > 2) | (span.lastIndex - span.firstIndex > 2 * columns + 2);
}

// The span of the segment from (x, y) to (xe, ye).
inline CellSpan cellSpan(const CellGrid &grid, double x, double y, double xe, double ye)
{
    return spanOf(grid, cellRange(grid, x, y, xe, ye));
}

// The least coordinate that cellOf() puts into cell k or above, for k from 1 to count - 1,
// closed by -inf and +inf. The cell never decreases with the coordinate, so a coordinate
// lies in cell k exactly when bounds[k] <= coordinate < bounds[k + 1].
std::vector<double> cellBounds(double cellSize, int count);

// Whether a coordinate lies in the cell whose bounds start at bounds; false for not a number.
inline bool liesInCell(double coordinate, const double *bounds)
{
    return (coordinate >= bounds[0]) & (coordinate < bounds[1]);
}

// Whether a point moving with the velocity component is at least reach from the side ahead
// of it, along one axis of a box from -low to high: low + coordinate before the lower side,
// high - coordinate before the upper one. A side it moves away from cannot reflect it; the
// nearer side, tried first, clears most points with one comparison. False for not a number.
inline bool sideAheadBeyond(double coordinate, double velocity, double low, double high, double reach)
{
    if (std::min(coordinate + low, high - coordinate) >= reach)
        return true;
    return (velocity < 0.0 ? coordinate + low : high - coordinate) >= reach;
}

// Mirrors a coordinate that lies outside [0, size] back across the side it crossed and turns
// its velocity component inwards (an event at that side may have turned it already).
// A flight longer than the box itself is stopped on the side. Each fold adds one to folds.
inline void foldIntoRange(double &coordinate, double &velocity, double size, std::uint64_t &folds)
{
    if (coordinate < 0.0) {
        coordinate = std::min(-coordinate, size);
        velocity = std::fabs(velocity);
        ++folds;
    } else if (coordinate > size) {
        coordinate = std::max(2.0 * size - coordinate, 0.0);
        velocity = -std::fabs(velocity);
        ++folds;
    }
}

// Whether the sides are those of a box of positive size: normals (0, 1), (-1, 0), (0, -1),
// (1, 0) exactly, in the order bottom, right, top, left.
bool alongTheAxes(const Wall (&walls)[4]);

#endif // STEPGEOMETRY_H
