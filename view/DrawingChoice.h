#ifndef DRAWINGCHOICE_H
#define DRAWINGCHOICE_H

#include <cstddef>
#include <optional>

#include "GlCapabilities.h"

// The ways of drawing the electrons: one display-list disc each; all in one call as point
// sprites or as textured quads; or drawn on the CPU into one picture of the box, shown as a
// textured quad or copied into the framebuffer, the centres in it. The picture is the same
// within a few pixels along the discs' edges.
enum class ElectronDrawing { Discs, PointSprites, TexturedQuads, Image, CopiedImage };

// The ways of drawing the centres: point sprites of their own sizes, textured quads, or in
// the copied picture with the electrons.
enum class CentreDrawing { SizedPoints, TexturedQuads, InImage };

// What a frame has to draw.
struct DrawingLoad
{
    std::size_t electrons = 0;
    std::size_t centres = 0;
    // The box's viewport, pixels.
    int viewportWidth = 0;
    int viewportHeight = 0;
    // Pixels across an electron, and across the largest centre at the pulsation's largest.
    double electronPixels = 0.0;
    double largestCentrePixels = 0.0;
    // An electron is followed: its trail goes under the centres.
    bool followed = false;
};

struct DrawingChoice
{
    ElectronDrawing electrons = ElectronDrawing::PointSprites;
    CentreDrawing centres = CentreDrawing::SizedPoints;
};

// The ways a frame is drawn in: `requested` where one is asked for (comparisons and
// benchmarks), else the cheaper for the load; either falls back to what the context offers:
// the copied image to the image as a quad, the quad to point sprites where no texture is as
// large as the viewport, point sprites to textured quads where the context draws none of
// the electrons' size. The centres go into the copied image unless an electron is followed;
// otherwise they are sized point sprites wherever the electrons are sprites or an image and
// the context draws points as large as they get, and textured quads where not.
DrawingChoice chooseDrawing(const GlCapabilities &context, const DrawingLoad &load,
                            std::optional<ElectronDrawing> requested = std::nullopt);

#endif // DRAWINGCHOICE_H
