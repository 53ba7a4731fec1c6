#ifndef DRAWINGWAY_H
#define DRAWINGWAY_H

#include <cstdint>
#include <vector>

#include "BoxSplat.h"

struct Electron;

// (0.3, 0.5, 1.0) as an 8-bit framebuffer holds it, so that OpenGL and the CPU's picture
// draw the same blue: 0xAARRGGBB.
constexpr std::uint32_t centreColour = 0xff4c80ffu;

// What one frame shows, in model units unless said otherwise; valid while the frame is drawn.
struct GasFrame
{
    const std::vector<Electron> &electrons;
    double electronRadius;
    float electronPixels;  // across
    // At their radii at the model's time.
    const std::vector<BoxSplat::Disc> &centres;
    float largestCentrePixels;  // across, at the pulsation's largest
    double pixelsPerUnit;
    double boxWidth;
    double boxHeight;
    // The centres go into the picture of the box with the electrons.
    bool centresInImage;
};

// One way of drawing the electrons or the centres of a frame, with OpenGL's state as the
// frame painter leaves it: blending on, the current colour the electrons' or the centres',
// the box's viewport and projection. Made and used with one context current.
class DrawingWay
{
public:
    virtual ~DrawingWay() = default;
    virtual void draw(const GasFrame &frame) = 0;
};

#endif // DRAWINGWAY_H
