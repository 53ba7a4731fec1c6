#include "ElectronSplat.h"

#include <algorithm>
#include <array>
#include <cmath>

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
            g[n] = static_cast<std::uint8_t>(std::lround(std::floor(level)));
            level = electronAlpha * 255.0 + (1.0 - electronAlpha) * level;
        }
        return g;
    }();
    return greys;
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

void ElectronSplat::setSize(int width, int height, double boxWidth, double boxHeight)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_scaleX = boxWidth > 0.0 ? m_width / boxWidth : 0.0;
    m_scaleY = boxHeight > 0.0 ? m_height / boxHeight : 0.0;
    m_pixels.assign(static_cast<std::size_t>(m_width) * m_height, 0);
    m_changes.assign(static_cast<std::size_t>(m_width + 1) * m_height, 0);
}

const std::vector<std::uint8_t> &ElectronSplat::draw(const std::vector<Electron> &electrons,
                                                     double radius)
{
    std::fill(m_pixels.begin(), m_pixels.end(), 0);
    if (m_pixels.empty() || radius <= 0.0)
        return m_pixels;
    std::fill(m_changes.begin(), m_changes.end(), 0);
    for (const Electron &electron : electrons)
        cover(electron, radius);
    const std::array<std::uint8_t, 256> &grey = greyOfCount();
    for (int row = 0; row < m_height; ++row) {
        const std::int16_t *change = m_changes.data() + static_cast<std::size_t>(row) * (m_width + 1);
        std::uint8_t *pixel = m_pixels.data() + static_cast<std::size_t>(row) * m_width;
        int count = 0;
        for (int column = 0; column < m_width; ++column) {
            count += change[column];
            pixel[column] = grey[std::min(count, 255)];
        }
    }
    return m_pixels;
}

// Counts the electron at every pixel whose centre lies inside its 20-gon, row by row: one
// more from the first pixel of its span, one fewer after the last.
void ElectronSplat::cover(const Electron &electron, double radius)
{
    const double centreX = electron.x * m_scaleX;
    const double centreY = electron.y * m_scaleY;
    const double radiusX = radius * m_scaleX;
    const double radiusY = radius * m_scaleY;
    // Pixel (i, j) has its centre at (i + 0.5, j + 0.5).
    const int firstRow = std::max(0, ceilToInt(centreY - radiusY - 0.5));
    const int pastRow = std::min(m_height - 1, floorToInt(centreY + radiusY - 0.5)) + 1;
    const double perRadiusY = 1.0 / radiusY;
    for (int row = firstRow; row < pastRow; ++row) {
        const double halfWidth = UnitDisc::halfWidth((row + 0.5 - centreY) * perRadiusY) * radiusX;
        if (halfWidth < 0.0)
            continue;
        const int left = std::max(0, ceilToInt(centreX - halfWidth - 0.5));
        const int right = std::min(m_width - 1, floorToInt(centreX + halfWidth - 0.5));
        if (left > right)
            continue;
        std::int16_t *change = m_changes.data() + static_cast<std::size_t>(row) * (m_width + 1);
        ++change[left];
        --change[right + 1];
    }
}
