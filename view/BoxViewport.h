#ifndef BOXVIEWPORT_H
#define BOXVIEWPORT_H

#include <array>

// Where the box goes in a widget: the largest rectangle of the box's aspect at the widget's
// top-left corner, and the strip beside it that shows the clear colour (at the right of a
// wide widget, below a tall one). Rectangles in window pixels: x, y from the bottom-left
// corner, width, height.
struct BoxViewport
{
    using Pixels = std::array<int, 4>;

    Pixels box = {0, 0, 0, 0};
    Pixels strip = {0, 0, 0, 0};

    // For a widget of w x h pixels and a box of the given size in model units.
    static BoxViewport fit(int w, int h, double boxWidth, double boxHeight);
};

#endif // BOXVIEWPORT_H
