#ifndef FONTSTEP_H
#define FONTSTEP_H

#include <QFont>

// A point is 1/72 of an inch; also the dots per inch taken where no screen tells them.
constexpr qreal PointsPerInch = 72.0;

// The font made `points` points larger (smaller when negative). A font with a point size
// changes the whole point size it reports; a font sized in pixels (no point size) changes
// by the pixels that many points cover at logicalDpi, at least one, and keeps at least
// one pixel.
QFont steppedFont(const QFont &font, int points, qreal logicalDpi);

#endif // FONTSTEP_H
