/*
 * Turns discs into spans of pixels per row, and overlapping electrons into a grey by counting
 * instead of blending. countCover() leaves marks in m_changes; sumChanges() runs along each row
 * with a running count, looks up the colour and clears the marks. Both kinds of picture go through
 * these two passes and differ in pixel type and in the order of rows in memory. setSize() has to
 * come first, as it sizes the buffers and sets the scales.
 */
#include "ElectronSplat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "Electron.h"
#include "UnitDisc.h"

namespace {

const double electronAlpha = 0.7;

// The grey of a pixel that n electrons cover, n = 0 ... 255 (more count as 255).
const std::array<std::uint8_t, 256> &greyOfCount()
{
    static const std::array<std::uint8_t, 256> greys = [] {
        std::array<std::uint8_t, 256> g{};
        double level = 0.0;
        for (int n = 0; n < 256; ++n) {
            // The level itself stays unrounded, so errors don't build up: 178.5, 232.05 and 248.1
            // are stored as 178, 232 and 248 for one, two and three electrons.
            g[n] = static_cast<std::uint8_t>(std::lround(std::floor(level)));
            level = electronAlpha * 255.0 + (1.0 - electronAlpha) * level;
        }
        return g;
    }();
    return greys;
}

std::uint32_t opaqueGrey(std::uint8_t grey)
{
    // The product repeats the byte in the three lower ones: 178 (0xb2) gives 0xffb2b2b2. As these
    // are equal, the order of red and blue doesn't matter for greys.
    return 0xff000000u | grey * 0x010101u;
}

// Rounding up and down by conversion, which truncates towards zero: far quicker than the
// library's ceil and floor without SSE 4.1. Electrons lie in the box, so the values are small.
int ceilToInt(double value)
{
    const int truncated = static_cast<int>(value);
    return truncated < value ? truncated + 1 : truncated;
}

// For -0.3 truncation gives 0, which is too high, so the result is -1. A span that ends left of
// the picture thus gets a right end of -1 and is dropped.
int floorToInt(double value)
{
    const int truncated = static_cast<int>(value);
    return truncated > value ? truncated - 1 : truncated;
}

} // namespace

void ElectronSplat::setSize(int width, int height, double boxWidth, double boxHeight)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_scaleX = boxWidth > 0.0 ? m_width / boxWidth : 0.0;
    m_scaleY = boxHeight > 0.0 ? m_height / boxHeight : 0.0;
    m_pixels.assign(static_cast<std::size_t>(m_width) * m_height, 0);
    // The extra slot in each row takes the closing mark of a span that reaches the last pixel.
    m_changes.assign(static_cast<std::size_t>(m_width + 1) * m_height, 0);
}

const std::vector<std::uint8_t> &ElectronSplat::draw(const std::vector<Electron> &electrons,
                                                     double radius)
{
    if (!countCover(electrons, radius)) {
        std::fill(m_pixels.begin(), m_pixels.end(), 0);
        return m_pixels;
    }
    sumChanges(greyOfCount(), m_pixels.data(), m_width);
    return m_pixels;
}

const std::vector<std::uint32_t> &ElectronSplat::drawForWindow(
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
    // Must come before the pointer below, which would lie outside the buffer for a height of 0.
    if (m_windowPixels.empty())
        return m_windowPixels;
    // Row 0, the bottom one, goes last in memory and later rows step backwards: at 4 x 3 pixels,
    // rows 0, 1 and 2 start at 8, 4 and 0.
    std::uint32_t *topRow = m_windowPixels.data() + std::size_t(m_height - 1) * m_width;
    if (countCover(electrons, radius))
        sumChanges(colours, topRow, -std::ptrdiff_t(m_width));
    else
        std::fill(m_windowPixels.begin(), m_windowPixels.end(), colours[0]);
    // Written after the electrons' greys, so the discs replace them; where discs overlap, the
    // later one stays.
    for (const Disc &disc : discs) {
        if (disc.radius <= 0.0)
            continue;
        forEachSpan(disc.x, disc.y, disc.radius,
                    [topRow, discColour, this](int row, int left, int right) {
                        std::fill(topRow - row * std::ptrdiff_t(m_width) + left,
                                  topRow - row * std::ptrdiff_t(m_width) + right + 1, discColour);
                    });
    }
    return m_windowPixels;
}

// False means that no mark was made and the caller fills in the background itself. After true,
// sumChanges() has to run, or the marks would be counted again in the next picture.
bool ElectronSplat::countCover(const std::vector<Electron> &electrons, double radius)
{
    if (m_pixels.empty() || radius <= 0.0)
        return false;
    for (const Electron &electron : electrons)
        cover(electron, radius);
    return true;
}

// Most of a row is no electron's: eight pixels at a time where no count changes. The
// changes are put back to zero on the way, ready for the next picture.
template <typename Pixel>
void ElectronSplat::sumChanges(const std::array<Pixel, 256> &colourOfCount, Pixel *bottomRow,
                               std::ptrdiff_t rowStep)
{
    const int block = 8;
    for (int row = 0; row < m_height; ++row) {
        std::int16_t *change = m_changes.data() + static_cast<std::size_t>(row) * (m_width + 1);
        Pixel *pixel = bottomRow + row * rowStep;
        int count = 0;
        int column = 0;
        for (; column + block <= m_width; column += block) {
            std::uint64_t changes[2];
            // Eight 16-bit marks fill the two words exactly; memcpy reads them without breaking
            // alignment or aliasing rules.
            std::memcpy(changes, change + column, sizeof changes);
            if ((changes[0] | changes[1]) == 0) {
                // The count need not be zero here: inside a wide disc it carries on unchanged from
                // the block before.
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
        // The loops above stop short of this slot, so it is cleared separately.
        change[m_width] = 0;
    }
}

// Counts the electron at every pixel whose centre lies inside its 20-gon: one more from the
// first pixel of its span in each row, one fewer after the last.
void ElectronSplat::cover(const Electron &electron, double radius)
{
    // A span from 2 to 4 adds one at 2 and takes one off at 5, so the running count is raised at
    // 2, 3 and 4 only.
    forEachSpan(electron.x, electron.y, radius, [this](int row, int left, int right) {
        std::int16_t *change = m_changes.data() + static_cast<std::size_t>(row) * (m_width + 1);
        ++change[left];
        --change[right + 1];
    });
}

template <typename Span>
void ElectronSplat::forEachSpan(double x, double y, double radius, Span span) const
{
    const double centreX = x * m_scaleX;
    const double centreY = y * m_scaleY;
    const double radiusX = radius * m_scaleX;
    const double radiusY = radius * m_scaleY;
    // Pixel (i, j) has its centre at (i + 0.5, j + 0.5).
    const int firstRow = std::max(0, ceilToInt(centreY - radiusY - 0.5));
    // With centreY 5 and radiusY 2 the rows are 3 to 6, whose centres run from 3.5 to 6.5.
    const int pastRow = std::min(m_height - 1, floorToInt(centreY + radiusY - 0.5)) + 1;
    const double perRadiusY = 1.0 / radiusY;
    for (int row = firstRow; row < pastRow; ++row) {
        const double halfWidth = UnitDisc::halfWidth((row + 0.5 - centreY) * perRadiusY) * radiusX;
        if (halfWidth < 0.0)
            continue;
        const int left = std::max(0, ceilToInt(centreX - halfWidth - 0.5));
        const int right = std::min(m_width - 1, floorToInt(centreX + halfWidth - 0.5));
        // A narrow span can fall between two pixel centres: centreX 4 and halfWidth 0.3 give left
        // 4 and right 3, hence no call.
        if (left <= right)
            span(row, left, right);
    }
}
