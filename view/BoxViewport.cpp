/*
 * Fits the box's viewport into a widget and gives what remains as one strip.
 */
#include "BoxViewport.h"

BoxViewport BoxViewport::fit(int w, int h, double boxWidth, double boxHeight)
{
    const double aspect = boxWidth / boxHeight;
    int width;
    int height;
    if (static_cast<double>(w) / static_cast<double>(h) < aspect) {
        width = w;
        height = static_cast<int>(w / aspect);
    } else {
        height = h;
        width = static_cast<int>(aspect * h);
    }
    // A square box in 800 x 400 gets 400 x 400 and leaves the strip {400, 0, 400, 400}.
    const bool wide = width < w;
    // Window y runs upwards: the box's bottom row is h - height.
    return {{0, h - height, width, height},
            {wide ? width : 0, 0, wide ? w - width : w, wide ? h : h - height}};
}
