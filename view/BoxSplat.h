#ifndef BOXSPLAT_H
#define BOXSPLAT_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct Electron;
class WorkerPool;

// The box's picture of the electrons, drawn on the CPU: each electron is the 20-gon of
// UnitDisc, and a pixel whose centre it covers is blended with white at alpha 0.7, as OpenGL
// blends it, once for every electron that covers it; the box beneath is black. Blending white
// over black in turn gives a grey that depends only on how many electrons cover a pixel, so
// the electrons are counted per pixel and the count is turned into its grey at the end. Each
// electron marks only where its span of each row starts and ends; one pass along the rows
// adds the marks up into the counts, a band of rows at a time.
// The grey picture's rows run from the bottom, as OpenGL's do; the window's picture has
// them from the top, as a window's framebuffer keeps them. The buffers are kept between
// pictures and reallocated only when the size changes.
class BoxSplat
{
public:
    // The picture's size in pixels and the box's size in model units that it shows.
    void setSize(int width, int height, double boxWidth, double boxHeight);
    // Threads that share out the picture's bands (not owned; none: the calling thread alone).
    void setWorkers(WorkerPool *workers);
    int width() const { return m_width; }
    int height() const { return m_height; }

    // The electrons' picture, width x height grey levels; valid until the next call.
    const std::vector<std::uint8_t> &draw(const std::vector<Electron> &electrons,
                                          double radius);
    // A disc of its own radius, in model units.
    struct Disc
    {
        double x;
        double y;
        double radius;
    };
    // The same picture as opaque 32-bit pixels 0xAARRGGBB, rows from the top, and the discs
    // over it in discColour, opaque; valid until the next call.
    const std::vector<std::uint32_t> &drawForWindow(const std::vector<Electron> &electrons,
                                                    double radius,
                                                    const std::vector<Disc> &discs,
                                                    std::uint32_t discColour);

private:
    // Rows first to past - 1.
    struct Rows
    {
        int first;
        int past;
    };

    template <typename Pixel>
    void paint(const std::vector<Electron> &electrons, double radius,
               const std::array<Pixel, 256> &colourOfCount, Pixel *bottomRow,
               std::ptrdiff_t rowStep);
    void sortIntoBands(const std::vector<Electron> &electrons, double radius);
    // Adds a band's changes up along rows first to past - 1 into the colour of each
    // pixel's count, row r from the bottom at bottomRow + r * rowStep, and leaves the
    // changes zero.
    template <typename Pixel>
    void sumChanges(const std::array<Pixel, 256> &colourOfCount, Pixel *bottomRow,
                    std::ptrdiff_t rowStep, int first, int past, std::int16_t *changes) const;
    std::int16_t *changesOfRow(std::int16_t *changes, int bandRow) const;
    void allocateChanges();
    // The 20-gon of one radius in pixels: its half width at a height h from the centre, in
    // pixels too, is the least of the five lines a + b h of the rim's edges from angle 0 to
    // pi / 2 (the inside is convex), without a search for the edge of each row.
    struct DiscShape
    {
        double radiusY;  // pixels
        double a[5];
        double b[5];
    };
    DiscShape shapeOf(double radius) const;
    // The rows whose pixel centres lie within `radius` of y, model units, among first to
    // past - 1.
    Rows rowsOf(double y, double radiusY, int first, int past) const;
    // Calls span(row, left, right) for each of rows first to past - 1 with pixel centres
    // inside the 20-gon of the shape about (x, y), in model units: left to right inclusive,
    // clipped to the picture.
    template <typename Span>
    void forEachSpan(double x, double y, const DiscShape &shape, int first, int past, Span span) const;

    int m_width = 0;
    int m_height = 0;
    double m_scaleX = 0.0;  // pixels per model unit
    double m_scaleY = 0.0;
    std::vector<std::uint8_t> m_pixels;
    std::vector<std::uint32_t> m_windowPixels;
    WorkerPool *m_workers = nullptr;
    // For each worker, per row of a band, width + 1 changes of the count from one pixel to
    // the next; zero between bands.
    std::vector<std::vector<std::int16_t>> m_changes;
    // The electrons' indices band by band, band b's from m_bandStarts[b]; an electron is in
    // every band it covers. m_bandEnds is the sort's cursor.
    std::vector<std::uint32_t> m_inBands;
    std::vector<std::uint32_t> m_bandStarts;
    std::vector<std::uint32_t> m_bandEnds;
};

#endif // BOXSPLAT_H
