#ifndef ELECTRONSPLAT_H
#define ELECTRONSPLAT_H

#include <cstdint>
#include <vector>

struct Electron;

// The box's picture of the electrons, drawn on the CPU: each electron is the 20-gon of
// UnitDisc, and a pixel whose centre it covers is blended with white at alpha 0.7, as OpenGL
// blends it, once for every electron that covers it; the box beneath is black. Blending white
// over black in turn gives a grey that depends only on how many electrons cover a pixel, so
// the electrons are counted per pixel and the count is turned into its grey at the end. Each
// electron marks only where its span of each row starts and ends; one pass along the rows
// adds the marks up into the counts.
// Rows run from the bottom, as OpenGL's do. The buffer is kept between pictures and
// reallocated only when the size changes.
class ElectronSplat
{
public:
    // The picture's size in pixels and the box's size in model units that it shows.
    void setSize(int width, int height, double boxWidth, double boxHeight);
    int width() const { return m_width; }
    int height() const { return m_height; }

    // The electrons' picture, width x height grey levels; valid until the next call.
    const std::vector<std::uint8_t> &draw(const std::vector<Electron> &electrons,
                                          double radius);

private:
    void cover(const Electron &electron, double radius);

    int m_width = 0;
    int m_height = 0;
    double m_scaleX = 0.0;  // pixels per model unit
    double m_scaleY = 0.0;
    std::vector<std::uint8_t> m_pixels;
    // Per row, width + 1 changes of the count from one pixel to the next.
    std::vector<std::int16_t> m_changes;
};

#endif // ELECTRONSPLAT_H
