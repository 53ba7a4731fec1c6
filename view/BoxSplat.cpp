#include "BoxSplat.h"

#include <algorithm>
#include <atomic>
#include <array>
#include <cmath>
#include <cstring>

#include "Electron.h"
#include "UnitDisc.h"
#include "WorkerPool.h"

namespace {

const double electronAlpha = 0.7;
// Rows painted at a time: their changes, a few tens of kilobytes, stay in the processor's
// cache while the electrons over them are marked and the rows added up.
const int bandRows = 64;

// The grey of a pixel that n electrons cover, n = 0 ... 255 (more count as 255).
const std::array<std::uint8_t, 256> &greyOfCount()
{
    static const std::array<std::uint8_t, 256> greys = [] {
        std::array<std::uint8_t, 256> g{};
        double level = 0.0;
        for (int n = 0; n < 256; ++n) {
            g[n] = static_cast<std::uint8_t>(std::lround(std::floor(level)));
            level = electronAlpha * 255.0 + (1.0 - electronAlpha) * level;
        }
        return g;
    }();
    return greys;
}

// The unit 20-gon's first five rim edges, from its widest row up: x = offset + slope y
// along edge k. Every disc's shape scales them.
struct UnitEdges
{
    double offset[5];
    double slope[5];
};

const UnitEdges &unitEdges()
{
    static const UnitEdges edges = [] {
        UnitEdges e{};
        for (int k = 0; k < 5; ++k) {
            GLfloat x0, y0, x1, y1;
            UnitDisc::rimVertex(k, x0, y0);
            UnitDisc::rimVertex(k + 1, x1, y1);
            e.slope[k] = (double(x1) - x0) / (double(y1) - y0);
            e.offset[k] = x0 - y0 * e.slope[k];
        }
        return e;
    }();
    return edges;
}

std::uint32_t opaqueGrey(std::uint8_t grey)
{
    return 0xff000000u | grey * 0x010101u;
}

// Rounding up and down by conversion, which truncates towards zero: far quicker than the
// library's ceil and floor without SSE 4.1. Electrons lie in the box, so the values are small.
int ceilToInt(double value)
{
    const int truncated = static_cast<int>(value);
    return truncated < value ? truncated + 1 : truncated;
}

int floorToInt(double value)
{
    const int truncated = static_cast<int>(value);
    return truncated > value ? truncated - 1 : truncated;
}

} // namespace

void BoxSplat::setSize(int width, int height, double boxWidth, double boxHeight)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_scaleX = boxWidth > 0.0 ? m_width / boxWidth : 0.0;
    m_scaleY = boxHeight > 0.0 ? m_height / boxHeight : 0.0;
    m_pixels.assign(static_cast<std::size_t>(m_width) * m_height, 0);
    allocateChanges();
}

void BoxSplat::setWorkers(WorkerPool *workers)
{
    m_workers = workers;
    allocateChanges();
}

void BoxSplat::allocateChanges()
{
    const std::size_t parts = m_workers ? std::size_t(m_workers->partCount()) : 1;
    m_changes.assign(parts, std::vector<std::int16_t>(std::size_t(m_width + 1) * bandRows, 0));
}

const std::vector<std::uint8_t> &BoxSplat::draw(const std::vector<Electron> &electrons,
                                                     double radius)
{
    paint(electrons, radius, greyOfCount(), m_pixels.data(), m_width);
    return m_pixels;
}

const std::vector<std::uint32_t> &BoxSplat::drawForWindow(
    const std::vector<Electron> &electrons, double radius, const std::vector<Disc> &discs,
    std::uint32_t discColour)
{
    static const std::array<std::uint32_t, 256> colours = [] {
        std::array<std::uint32_t, 256> c{};
        for (std::size_t n = 0; n < c.size(); ++n)
            c[n] = opaqueGrey(greyOfCount()[n]);
        return c;
    }();
    m_windowPixels.resize(m_pixels.size());
    if (m_windowPixels.empty())
        return m_windowPixels;
    const std::ptrdiff_t width = m_width;
    std::uint32_t *topRow = m_windowPixels.data() + (m_height - 1) * width;
    paint(electrons, radius, colours, topRow, -width);
    for (const Disc &disc : discs) {
        if (disc.radius <= 0.0)
            continue;
        forEachSpan(disc.x, disc.y, shapeOf(disc.radius), 0, m_height,
                    [topRow, width, discColour](int row, int left, int right) {
                        std::uint32_t *pixel = topRow - row * width;
                        std::fill(pixel + left, pixel + right + 1, discColour);
                    });
    }
    return m_windowPixels;
}

// Band by band of rows: the electrons over the band mark their spans in it, and its rows
// are added up into their pixels. Bands are taken in turn by the workers, each with changes
// of its own.
template <typename Pixel>
void BoxSplat::paint(const std::vector<Electron> &electrons, double radius,
                          const std::array<Pixel, 256> &colourOfCount, Pixel *bottomRow,
                          std::ptrdiff_t rowStep)
{
    sortIntoBands(electrons, radius);
    const DiscShape shape = shapeOf(radius);
    const int bands = int(m_bandStarts.size()) - 1;
    std::atomic<int> nextBand{0};
    const auto paintBands = [&](int part) {
        std::int16_t *changes = m_changes[std::size_t(part)].data();
        for (int band = nextBand++; band < bands; band = nextBand++) {
            const int first = band * bandRows;
            const int past = std::min(m_height, first + bandRows);
            for (std::uint32_t k = m_bandStarts[band]; k < m_bandStarts[band + 1]; ++k) {
                const Electron &electron = electrons[m_inBands[k]];
                forEachSpan(electron.x, electron.y, shape, first, past,
                            [this, changes, first](int row, int left, int right) {
                                std::int16_t *change = changesOfRow(changes, row - first);
                                ++change[left];
                                --change[right + 1];
                            });
            }
            sumChanges(colourOfCount, bottomRow, rowStep, first, past, changes);
        }
    };
    if (m_workers)
        m_workers->run(paintBands);
    else
        paintBands(0);
}

// A counting sort of the electrons into every band of rows that they cover.
void BoxSplat::sortIntoBands(const std::vector<Electron> &electrons, double radius)
{
    const int bands = (m_height + bandRows - 1) / bandRows;
    m_bandStarts.assign(std::size_t(bands) + 1, 0);
    m_inBands.clear();
    if (bands == 0 || m_width == 0 || radius <= 0.0)
        return;
    const double radiusY = radius * m_scaleY;
    const auto forEachBand = [this, radiusY](const Electron &electron, auto use) {
        const Rows rows = rowsOf(electron.y, radiusY, 0, m_height);
        if (rows.first < rows.past) {
            for (int band = rows.first / bandRows; band <= (rows.past - 1) / bandRows; ++band)
                use(band);
        }
    };
    for (const Electron &electron : electrons)
        forEachBand(electron, [this](int band) { ++m_bandStarts[band + 1]; });
    for (int band = 0; band < bands; ++band)
        m_bandStarts[band + 1] += m_bandStarts[band];
    m_inBands.resize(m_bandStarts[bands]);
    m_bandEnds.assign(m_bandStarts.begin(), m_bandStarts.end() - 1);
    for (std::size_t i = 0; i < electrons.size(); ++i) {
        forEachBand(electrons[i],
                    [this, i](int band) { m_inBands[m_bandEnds[band]++] = std::uint32_t(i); });
    }
}

// Most of a row is no electron's: eight pixels at a time where no count changes. The
// changes are put back to zero on the way, ready for the next band.
template <typename Pixel>
void BoxSplat::sumChanges(const std::array<Pixel, 256> &colourOfCount, Pixel *bottomRow,
                               std::ptrdiff_t rowStep, int first, int past,
                               std::int16_t *changes) const
{
    const int block = 8;
    for (int row = first; row < past; ++row) {
        std::int16_t *change = changesOfRow(changes, row - first);
        Pixel *pixel = bottomRow + row * rowStep;
        int count = 0;
        int column = 0;
        for (; column + block <= m_width; column += block) {
            std::uint64_t changes[2];
            std::memcpy(changes, change + column, sizeof changes);
            if ((changes[0] | changes[1]) == 0) {
                std::fill_n(pixel + column, block, colourOfCount[std::min(count, 255)]);
                continue;
            }
            for (int i = column; i < column + block; ++i) {
                count += change[i];
                change[i] = 0;
                pixel[i] = colourOfCount[std::min(count, 255)];
            }
        }
        for (; column < m_width; ++column) {
            count += change[column];
            change[column] = 0;
            pixel[column] = colourOfCount[std::min(count, 255)];
        }
        change[m_width] = 0;
    }
}

inline std::int16_t *BoxSplat::changesOfRow(std::int16_t *changes, int bandRow) const
{
    return changes + static_cast<std::size_t>(bandRow) * (m_width + 1);
}

BoxSplat::DiscShape BoxSplat::shapeOf(double radius) const
{
    DiscShape shape{radius * m_scaleY, {}, {}};
    const double radiusX = radius * m_scaleX;
    const UnitEdges &edges = unitEdges();
    for (int k = 0; k < 5; ++k) {
        shape.a[k] = radiusX * edges.offset[k];
        shape.b[k] = radiusX * edges.slope[k] / shape.radiusY;
    }
    return shape;
}

// Pixel (i, j) has its centre at (i + 0.5, j + 0.5).
inline BoxSplat::Rows BoxSplat::rowsOf(double y, double radiusY, int first, int past) const
{
    const double centreY = y * m_scaleY;
    return {std::max(first, ceilToInt(centreY - radiusY - 0.5)),
            std::min(past - 1, floorToInt(centreY + radiusY - 0.5)) + 1};
}

template <typename Span>
void BoxSplat::forEachSpan(double x, double y, const DiscShape &shape, int first, int past,
                           Span span) const
{
    const double centreX = x * m_scaleX;
    const double centreY = y * m_scaleY;
    const Rows rows = rowsOf(y, shape.radiusY, first, past);
    for (int row = rows.first; row < rows.past; ++row) {
        const double height = std::abs(row + 0.5 - centreY);
        double halfWidth = shape.a[0] + shape.b[0] * height;
        for (int k = 1; k < 5; ++k)
            halfWidth = std::min(halfWidth, shape.a[k] + shape.b[k] * height);
        if (halfWidth < 0.0)
            continue;
        const int left = std::max(0, ceilToInt(centreX - halfWidth - 0.5));
        const int right = std::min(m_width - 1, floorToInt(centreX + halfWidth - 0.5));
        if (left <= right)
            span(row, left, right);
    }
}
