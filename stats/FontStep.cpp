/*
 * Steps a font's size in the unit it was given in.
 */
#include "FontStep.h"

#include <QtMath>

QFont steppedFont(const QFont &font, int points, qreal logicalDpi)
{
    QFont result(font);
    if (font.pointSize() > 0) {
        result.setPointSize(qMax(1, font.pointSize() + points));
    } else {
        // At 96 dpi two points make 2.67, rounded to 3 pixels.
        const int pixels = qMax(1, qRound(qAbs(points) * logicalDpi / PointsPerInch));
        result.setPixelSize(qMax(1, font.pixelSize() + (points < 0 ? -pixels : pixels)));
    }
    return result;
}
