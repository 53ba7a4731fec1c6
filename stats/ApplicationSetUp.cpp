#include "ApplicationSetUp.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>

#include "FontStep.h"

namespace {

const int fontStepPoints = 2;
const qreal pointsPerInch = 72.0;

} // namespace

void setUpApplication()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    enlargeApplicationFont();
}

QFont enlargedFont(const QFont &font, qreal logicalDpi)
{
    return steppedFont(font, fontStepPoints, logicalDpi);
}

void enlargeApplicationFont()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal logicalDpi = screen ? screen->logicalDotsPerInch() : pointsPerInch;
    QApplication::setFont(enlargedFont(QApplication::font(), logicalDpi));
}
