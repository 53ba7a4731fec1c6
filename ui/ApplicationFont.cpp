/*
 * Enlarges the application's default font by two points, in whichever unit, points or pixels, that
 * font is sized.
 */
#include "ApplicationFont.h"

#include <QApplication>
#include <QScreen>
#include <QtMath>

namespace {

const qreal fontStepPoints = 2.0;
const qreal pointsPerInch = 72.0;

} // namespace

QFont enlargedFont(const QFont &font, qreal logicalDpi)
{
    QFont result(font);
    // pointSizeF is -1 for a font sized in pixels.
    if (font.pointSizeF() > 0) {
        result.setPointSizeF(font.pointSizeF() + fontStepPoints);
    } else {
        // At 96 dpi, 2 * 96 / 72 is 2.67, rounded to 3 pixels.
        const int stepPixels = qMax(1, qRound(fontStepPoints * logicalDpi / pointsPerInch));
        result.setPixelSize(font.pixelSize() + stepPixels);
    }
    return result;
}

void enlargeApplicationFont()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen, a point counts as one pixel.
    const qreal logicalDpi = screen ? screen->logicalDotsPerInch() : pointsPerInch;
    QApplication::setFont(enlargedFont(QApplication::font(), logicalDpi));
}
