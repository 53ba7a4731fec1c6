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

} // namespace

void ElectronSplat::setSize(int width, int height, double boxWidth, double boxHeight)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_scaleX = boxWidth > 0.0 ? m_width / boxWidth : 0.0;
    m_scaleY = boxHeight > 0.0 ? m_height / boxHeight : 0.0;
    m_pixels.assign(static_cast<std::size_t>(m_width) * m_height, 0);
}

const std::vector<std::uint8_t> &ElectronSplat::draw(const std::vector<Electron> &electrons,
                                                     double radius)
{
    std::fill(m_pixels.begin(), m_pixels.end(), 0);
    if (m_pixels.empty() || radius <= 0.0)
        return m_pixels;
    for (const Electron &electron : electrons)
        cover(electron, radius);
    const std::array<std::uint8_t, 256> &grey = greyOfCount();
    for (std::uint8_t &pixel : m_pixels)
        pixel = grey[pixel];
    return m_pixels;
}

// Counts the electron at every pixel whose centre lies inside its 20-gon, row by row.
void ElectronSplat::cover(const Electron &electron, double radius)
{
    const double centreX = electron.x * m_scaleX;
    const double centreY = electron.y * m_scaleY;
    const double radiusX = radius * m_scaleX;
    const double radiusY = radius * m_scaleY;
    // Pixel (i, j) has its centre at (i + 0.5, j + 0.5).
    const double lastRow = m_height - 1;
    const double lastColumn = m_width - 1;
    const int firstRow = static_cast<int>(std::max(0.0, std::ceil(centreY - radiusY - 0.5)));
    const int pastRow = static_cast<int>(std::min(lastRow, std::floor(centreY + radiusY - 0.5))) + 1;
    for (int row = firstRow; row < pastRow; ++row) {
        const double halfWidth = UnitDisc::halfWidth((row + 0.5 - centreY) / radiusY) * radiusX;
        if (halfWidth < 0.0)
            continue;
        const double left = std::max(0.0, std::ceil(centreX - halfWidth - 0.5));
        const double right = std::min(lastColumn, std::floor(centreX + halfWidth - 0.5));
        std::uint8_t *pixel = m_pixels.data() + static_cast<std::size_t>(row) * m_width;
        for (int column = static_cast<int>(left); column <= static_cast<int>(right); ++column)
            pixel[column] = static_cast<std::uint8_t>(std::min(pixel[column] + 1, 255));
    }
}
