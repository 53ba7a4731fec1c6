#include "VectorScreen.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

// The vector code is built for AVX2 on x86-64 (GCC) and run only where the processor has it;
// a WebAssembly build with SIMD runs it on pairs of 128-bit vectors. Neither target has fused
// multiply-add here, and the model is built without contraction, so each lane rounds as the
// scalar code does.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VECTOR_SCREEN_X86
#include <immintrin.h>
#elif defined(__wasm_simd128__)
#define VECTOR_SCREEN_WASM
#include <wasm_simd128.h>
#endif

bool VectorScreen::offered()
{
#if defined(VECTOR_SCREEN_X86)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
#elif defined(VECTOR_SCREEN_WASM)
    return true;
#else
    return false;
#endif
}

bool VectorScreen::chosen()
{
    static const bool vector = offered() && !std::getenv("LORENTZ_SCALAR_SCREEN");
    return vector;
}

void VectorScreen::setUp(const SimulationParams &params, const Wall (&walls)[4], double width, double height)
{
    m_grid = CellGrid::of(params);
    m_bottom = walls[0].c;
    m_right = walls[1].c;
    m_top = walls[2].c;
    m_left = walls[3].c;
    m_width = width;
    m_height = height;
    m_columnBounds = cellBounds(params.ionDistance, params.ionColumns);
    m_rowBounds = cellBounds(params.ionDistance, params.ionRows);
}

#if defined(VECTOR_SCREEN_X86) || defined(VECTOR_SCREEN_WASM)

#if defined(VECTOR_SCREEN_X86)
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {

typedef double Lanes __attribute__((vector_size(32)));
typedef std::int64_t Mask __attribute__((vector_size(32)));
typedef std::int32_t Cells __attribute__((vector_size(16)));
typedef double Pair __attribute__((vector_size(16)));

static_assert(sizeof(Electron) == sizeof(Lanes), "an electron is four doubles");

inline Lanes broadcast(double v)
{
    return Lanes{v, v, v, v};
}

inline Lanes select(Mask condition, Lanes ifTrue, Lanes ifFalse)
{
    return (Lanes)(((Mask)ifTrue & condition) | ((Mask)ifFalse & ~condition));
}

// std::min(a, b) and std::max(a, b): a unless b is strictly less, or greater; so a not a
// number in b gives a, and one in a stays.
inline Lanes lesser(Lanes a, Lanes b)
{
#if defined(VECTOR_SCREEN_X86)
    return (Lanes)_mm256_min_pd((__m256d)b, (__m256d)a);
#else
    return select((Mask)(b < a), b, a);
#endif
}

inline Lanes greater(Lanes a, Lanes b)
{
#if defined(VECTOR_SCREEN_X86)
    return (Lanes)_mm256_max_pd((__m256d)b, (__m256d)a);
#else
    return select((Mask)(a < b), b, a);
#endif
}

inline Lanes magnitude(Lanes v)
{
    return (Lanes)((Mask)v & Mask{INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX});
}

// Not a number for a negative lane, as squareRoot() gives.
inline Lanes squareRoots(Lanes v)
{
#if defined(VECTOR_SCREEN_X86)
    return (Lanes)_mm256_sqrt_pd((__m256d)v);
#else
    const v128_t low = wasm_f64x2_sqrt(wasm_f64x2_make(v[0], v[1]));
    const v128_t high = wasm_f64x2_sqrt(wasm_f64x2_make(v[2], v[3]));
    return Lanes{wasm_f64x2_extract_lane(low, 0), wasm_f64x2_extract_lane(low, 1), wasm_f64x2_extract_lane(high, 0),
                 wasm_f64x2_extract_lane(high, 1)};
#endif
}

// Bit k set where lane k of the mask is.
inline unsigned laneBits(Mask m)
{
#if defined(VECTOR_SCREEN_X86)
    return unsigned(_mm256_movemask_pd((__m256d)m));
#else
    return unsigned(m[0] != 0) | unsigned(m[1] != 0) << 1 | unsigned(m[2] != 0) << 2 | unsigned(m[3] != 0) << 3;
#endif
}

// Four electrons, one in each lane.
struct Group
{
    Lanes x;
    Lanes y;
    Lanes vx;
    Lanes vy;
};

inline Lanes loadElectron(const Electron *e)
{
    Lanes lanes;
    std::memcpy(&lanes, e, sizeof(lanes));
    return lanes;
}

// The four electrons e0 to e3 as lanes.
inline Group transposed(Lanes e0, Lanes e1, Lanes e2, Lanes e3)
{
    const Lanes t0 = __builtin_shufflevector(e0, e1, 0, 4, 2, 6);  // x0 x1 vx0 vx1
    const Lanes t1 = __builtin_shufflevector(e0, e1, 1, 5, 3, 7);  // y0 y1 vy0 vy1
    const Lanes t2 = __builtin_shufflevector(e2, e3, 0, 4, 2, 6);
    const Lanes t3 = __builtin_shufflevector(e2, e3, 1, 5, 3, 7);
    return Group{__builtin_shufflevector(t0, t2, 0, 1, 4, 5), __builtin_shufflevector(t1, t3, 0, 1, 4, 5),
                 __builtin_shufflevector(t0, t2, 2, 3, 6, 7), __builtin_shufflevector(t1, t3, 2, 3, 6, 7)};
}

constexpr std::uint32_t InTurn[4] = {0, 1, 2, 3};

// The electrons at the four offsets from first.
inline Group loadAt(const Electron *first, const std::uint32_t (&offsets)[4])
{
    return transposed(loadElectron(first + offsets[0]), loadElectron(first + offsets[1]),
                      loadElectron(first + offsets[2]), loadElectron(first + offsets[3]));
}

inline void storePair(double *p, Pair pair)
{
    std::memcpy(p, &pair, sizeof(pair));
}

// The places of the electrons at the offsets from first, their velocities kept; lane 0
// last, so that a lane that repeats lane 0's electron to fill a group leaves it as lane 0
// puts it.
inline void storePlacesAt(Electron *first, const std::uint32_t (&offsets)[4], Lanes x, Lanes y)
{
    const Lanes low = __builtin_shufflevector(x, y, 0, 4, 1, 5);
    const Lanes high = __builtin_shufflevector(x, y, 2, 6, 3, 7);
    storePair(&first[offsets[3]].x, __builtin_shufflevector(high, high, 2, 3));
    storePair(&first[offsets[2]].x, __builtin_shufflevector(high, high, 0, 1));
    storePair(&first[offsets[1]].x, __builtin_shufflevector(low, low, 2, 3));
    storePair(&first[offsets[0]].x, __builtin_shufflevector(low, low, 0, 1));
}

// sideAheadBeyond() in each lane.
inline Mask sidesAheadBeyond(Lanes coordinate, Lanes velocity, double low, double high, Lanes reach)
{
    const Lanes toLow = coordinate + broadcast(low);
    const Lanes toHigh = broadcast(high) - coordinate;
    const Mask nearer = (Mask)(lesser(toLow, toHigh) >= reach);
    const Mask ahead = (Mask)(select((Mask)(velocity < broadcast(0.0)), toLow, toHigh) >= reach);
    return nearer | ahead;
}

// The cell of each lane's coordinate, found with a multiplication: where the quotient rounds
// otherwise than cellOf()'s, it is the next cell, and the test of the bounds fails.
inline Cells nearCells(Lanes coordinate, double inverseCellSize, double lastCell)
{
    const Lanes cell = coordinate * broadcast(inverseCellSize);
    return __builtin_convertvector(greater(broadcast(0.0), lesser(cell, broadcast(lastCell))), Cells);
}

// Where each lane's cell begins and ends, from the bounds of cellBounds().
struct CellBounds
{
    Lanes low;
    Lanes high;
};

inline Lanes loadLanes(const double *p)
{
    Lanes lanes;
    std::memcpy(&lanes, p, sizeof(lanes));
    return lanes;
}

inline Pair loadPair(const double *p)
{
    Pair pair;
    std::memcpy(&pair, p, sizeof(pair));
    return pair;
}

inline CellBounds boundsOf(const double *bounds, Cells cell)
{
    const Lanes first = __builtin_shufflevector(loadPair(bounds + cell[0]), loadPair(bounds + cell[1]), 0, 1, 2, 3);
    const Lanes second = __builtin_shufflevector(loadPair(bounds + cell[2]), loadPair(bounds + cell[3]), 0, 1, 2, 3);
    return CellBounds{__builtin_shufflevector(first, second, 0, 2, 4, 6),
                      __builtin_shufflevector(first, second, 1, 3, 5, 7)};
}

// liesInCell() in each lane.
inline Mask liesIn(Lanes coordinate, const CellBounds &cell)
{
    return (Mask)(coordinate >= cell.low) & (Mask)(coordinate < cell.high);
}

// The terms of the centre in each lane.
struct Centres
{
    Lanes x;
    Lanes y;
    Lanes r1Squared;
    Lanes rateSquared;
    Lanes growthTerm;
};

// Each centre's x, y, phase and r1Squared in one load, rateSquared and growthTerm in another.
inline Centres gather(const CircleTerms *terms, Cells index)
{
    static_assert(sizeof(CircleTerms) == 6 * sizeof(double) && offsetof(CircleTerms, rateSquared) == 4 * sizeof(double),
                  "a centre's terms are six doubles");
    const Lanes place[4] = {loadLanes(&terms[index[0]].x), loadLanes(&terms[index[1]].x),
                            loadLanes(&terms[index[2]].x), loadLanes(&terms[index[3]].x)};
    const Lanes rates[2] = {
        __builtin_shufflevector(loadPair(&terms[index[0]].rateSquared), loadPair(&terms[index[1]].rateSquared), 0, 1,
                                2, 3),
        __builtin_shufflevector(loadPair(&terms[index[2]].rateSquared), loadPair(&terms[index[3]].rateSquared), 0, 1,
                                2, 3)};
    const Lanes t0 = __builtin_shufflevector(place[0], place[1], 0, 4, 3, 7);  // x0 x1 r0 r1
    const Lanes t1 = __builtin_shufflevector(place[2], place[3], 0, 4, 3, 7);  // x2 x3 r2 r3
    const Lanes y01 = __builtin_shufflevector(place[0], place[1], 1, 5, 1, 5);
    const Lanes y23 = __builtin_shufflevector(place[2], place[3], 1, 5, 1, 5);
    return Centres{__builtin_shufflevector(t0, t1, 0, 1, 4, 5), __builtin_shufflevector(y01, y23, 0, 1, 4, 5),
                   __builtin_shufflevector(t0, t1, 2, 3, 6, 7),
                   __builtin_shufflevector(rates[0], rates[1], 0, 2, 4, 6),
                   __builtin_shufflevector(rates[0], rates[1], 1, 3, 5, 7)};
}

// rootInInterval(contactRoots()) in each lane.
inline Mask rootsInInterval(const Group &e, const Centres &c, const Interval &interval)
{
    const Lanes speedSquared = e.vx * e.vx + e.vy * e.vy;
    const Lanes dx = e.x - c.x;
    const Lanes dy = e.y - c.y;
    const Lanes a = speedSquared - c.rateSquared;
    const Lanes b = broadcast(2.0) * dx * e.vx + broadcast(2.0) * dy * e.vy - c.growthTerm;
    const Lanes q = dx * dx + dy * dy - c.r1Squared;
    const Lanes discriminant = b * b - q * (broadcast(4.0) * a);
    const Lanes m = squareRoots(discriminant);
    const Lanes s0 = (-b - m) / (broadcast(2.0) * a);
    const Lanes s1 = (m - b) / (broadcast(2.0) * a);
    const Lanes zero = broadcast(0.0);
    const Lanes latest = broadcast(interval.latestEventTime);
    return ((Mask)(s0 > zero) & (Mask)(s0 < latest)) | ((Mask)(s1 > zero) & (Mask)(s1 < latest));
}

// Inside [0, size]: what foldIntoRange() leaves alone.
inline Mask within(Lanes coordinate, double size)
{
    return ~((Mask)(coordinate < broadcast(0.0)) | (Mask)(coordinate > broadcast(size)));
}

// For each set of lanes left, their lanes in order, and how many.
struct LanesLeft
{
    std::int32_t lanes[16][4];
    unsigned counts[16];
};

constexpr LanesLeft lanesLeft()
{
    LanesLeft left{};
    for (unsigned set = 0; set < 16; ++set) {
        unsigned n = 0;
        for (unsigned lane = 0; lane < 4; ++lane) {
            if (set >> lane & 1u)
                left.lanes[set][n++] = std::int32_t(lane);
        }
        left.counts[set] = n;
    }
    return left;
}

constexpr LanesLeft LeftOf = lanesLeft();

// The sides ahead of each lane's electron are beyond its reach, as EventScreen takes them.
inline Mask sidesOutOfReach(const Group &e, Lanes wallReach, double left, double right, double bottom, double top)
{
    return sidesAheadBeyond(e.x, e.vx, left, right, magnitude(e.vx) * wallReach)
         & sidesAheadBeyond(e.y, e.vy, bottom, top, magnitude(e.vy) * wallReach);
}

} // namespace

size_t VectorScreen::flyCleared(Electron *first, size_t count, const CentreTerms::Step &step,
                                std::uint32_t *rest) const
{
    const size_t left = flyClearedInOneCell(first, count, step, rest);
    return flyClearedAcrossCells(first, step, rest, left);
}

size_t VectorScreen::flyClearedInOneCell(Electron *first, size_t count, const CentreTerms::Step &step,
                                         std::uint32_t *rest) const
{
    const Interval &interval = step.interval;
    const Lanes dt = broadcast(interval.dt);
    const Lanes wallReach = broadcast(interval.wallReach);
    const Cells columns = Cells{1, 1, 1, 1} * std::int32_t(m_grid.columns);
    const double inverseCellSize = 1.0 / m_grid.cellSize;
    size_t left = 0;
    size_t k = 0;
    for (; k + 4 <= count; k += 4) {
        const Group e = loadAt(first + k, InTurn);
        const Mask sides = sidesOutOfReach(e, wallReach, m_left, m_right, m_bottom, m_top);
        const Lanes xe = e.x + e.vx * dt;
        const Lanes ye = e.y + e.vy * dt;
        const Cells column = nearCells(e.x, inverseCellSize, m_grid.lastColumn);
        const Cells row = nearCells(e.y, inverseCellSize, m_grid.lastRow);
        const CellBounds columnBounds = boundsOf(m_columnBounds.data(), column);
        const CellBounds rowBounds = boundsOf(m_rowBounds.data(), row);
        const Mask oneCell = liesIn(e.x, columnBounds) & liesIn(xe, columnBounds) & liesIn(e.y, rowBounds)
                           & liesIn(ye, rowBounds);
        const Mask root = rootsInInterval(e, gather(step.centres, column + row * columns), interval);
        const Mask flies = sides & oneCell & ~root & within(xe, m_width) & within(ye, m_height);
        const unsigned cleared = laneBits(flies);
        const unsigned mayMeet = laneBits(~sides | (oneCell & root));
        // Without a branch on the lanes, which would come at random and stall the groups
        // that follow in the pipeline.
        storePlacesAt(first + k, InTurn, select(flies, xe, e.x), select(flies, ye, e.y));
        const unsigned notCleared = ~cleared & 15u;
        Cells lanes;
        std::memcpy(&lanes, LeftOf.lanes[notCleared], sizeof(lanes));
        const Cells marks = ((Cells{1, 1, 1, 1} * std::int32_t(mayMeet)) >> lanes & 1) << 31;
        const Cells offsets = (lanes + std::int32_t(k)) | marks;
        std::memcpy(rest + left, &offsets, sizeof(offsets));
        left += LeftOf.counts[notCleared];
    }
    for (; k < count; ++k)
        rest[left++] = std::uint32_t(k);
    return left;
}

// The undecided electrons of rest, four at a time: a segment that ends in a neighbouring cell,
// across a side or a corner, spans at most four cells, whose centres EventScreen tests in
// turn. Testing the start's and the end's centres, the same one twice where the segment
// stays in its cell, and across a corner the other two as well, decides the same. A longer
// span is left undecided, and so is a lane whose cells the multiplication did not find.
size_t VectorScreen::flyClearedAcrossCells(Electron *first, const CentreTerms::Step &step, std::uint32_t *rest,
                                           size_t left) const
{
    constexpr std::uint32_t Cleared = 1u << 30;
    std::uint32_t undecided[BlockSize];
    size_t count = 0;
    for (size_t k = 0; k < left; ++k) {
        undecided[count] = std::uint32_t(k);
        count += (rest[k] & MayMeetEvent) == 0;
    }
    const Interval &interval = step.interval;
    const Lanes dt = broadcast(interval.dt);
    const Lanes wallReach = broadcast(interval.wallReach);
    const Cells columns = Cells{1, 1, 1, 1} * std::int32_t(m_grid.columns);
    const double inverseCellSize = 1.0 / m_grid.cellSize;
    for (size_t g = 0; g < count; g += 4) {
        // A group short of four repeats its first electron in the lanes it lacks.
        const size_t lanesUsed = std::min(count - g, size_t(4));
        std::uint32_t positions[4];
        std::uint32_t offsets[4];
        for (size_t lane = 0; lane < 4; ++lane) {
            positions[lane] = undecided[g + (lane < lanesUsed ? lane : 0)];
            offsets[lane] = rest[positions[lane]];
        }
        const Group e = loadAt(first, offsets);
        const Mask sides = sidesOutOfReach(e, wallReach, m_left, m_right, m_bottom, m_top);
        const Lanes xe = e.x + e.vx * dt;
        const Lanes ye = e.y + e.vy * dt;
        const Cells column = nearCells(e.x, inverseCellSize, m_grid.lastColumn);
        const Cells row = nearCells(e.y, inverseCellSize, m_grid.lastRow);
        const Cells endColumn = nearCells(xe, inverseCellSize, m_grid.lastColumn);
        const Cells endRow = nearCells(ye, inverseCellSize, m_grid.lastRow);
        const Mask cellsFound = liesIn(e.x, boundsOf(m_columnBounds.data(), column))
                              & liesIn(xe, boundsOf(m_columnBounds.data(), endColumn))
                              & liesIn(e.y, boundsOf(m_rowBounds.data(), row))
                              & liesIn(ye, boundsOf(m_rowBounds.data(), endRow));
        const Cells columnStep = endColumn - column;
        const Cells rowStep = endRow - row;
        const Mask neighbours = __builtin_convertvector((columnStep >= -1) & (columnStep <= 1) & (rowStep >= -1)
                                                            & (rowStep <= 1),
                                                        Mask);
        const Mask spanKnown = sides & cellsFound & neighbours;
        Mask root = rootsInInterval(e, gather(step.centres, column + row * columns), interval)
                  | rootsInInterval(e, gather(step.centres, endColumn + endRow * columns), interval);
        // Across a corner, seldom, the two cells beside the start's and the end's.
        const Mask corner = __builtin_convertvector((columnStep != 0) & (rowStep != 0), Mask);
        if (laneBits(spanKnown & corner) != 0)
            root |= rootsInInterval(e, gather(step.centres, endColumn + row * columns), interval)
                  | rootsInInterval(e, gather(step.centres, column + endRow * columns), interval);
        const Mask used = __builtin_convertvector(Cells{0, 1, 2, 3} < std::int32_t(lanesUsed), Mask);
        const Mask flies = used & spanKnown & ~root & within(xe, m_width) & within(ye, m_height);
        const unsigned cleared = laneBits(flies);
        const unsigned mayMeet = laneBits(used & (~sides | (spanKnown & root)));
        storePlacesAt(first, offsets, select(flies, xe, e.x), select(flies, ye, e.y));
        for (size_t lane = 0; lane < lanesUsed; ++lane)
            rest[positions[lane]] |= (cleared >> lane & 1u ? Cleared : 0u) | (mayMeet >> lane & 1u ? MayMeetEvent : 0u);
    }
    size_t kept = 0;
    for (size_t k = 0; k < left; ++k) {
        rest[kept] = rest[k];
        kept += (rest[k] & Cleared) == 0;
    }
    return kept;
}

#if defined(VECTOR_SCREEN_X86)
#pragma GCC pop_options
#endif

#else

// Without vectors every electron is left to the scalar step.
size_t VectorScreen::flyCleared(Electron *, size_t count, const CentreTerms::Step &, std::uint32_t *rest) const
{
    for (size_t k = 0; k < count; ++k)
        rest[k] = std::uint32_t(k);
    return count;
}

#endif
