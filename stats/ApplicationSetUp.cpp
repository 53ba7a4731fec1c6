/*
 * Sets the program's locale, then derives its font in one chain: the application's current font
 * moves to an installed face, grows by the fixed step and is set for the widgets. The application
 * object must exist first, as the font database and the screen are queried.
 */
#include "ApplicationSetUp.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLocale>
#include <QScreen>

#include "FontStep.h"

namespace {

const int fontStepPoints = 2;

} // namespace

void setUpApplication()
{
    QLocale::setDefault(programLocale());
    installApplicationFont();
}

QLocale programLocale()
{
    return QLocale(QLocale::Russian, QLocale::Russia);
}

QStringList interfaceFamilies()
{
    return {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
}

QFont interfaceFont(const QFont &font)
{
    QFont result(font);
    const QStringList installed = QFontDatabase().families();
    for (const QString &family : interfaceFamilies()) {
        if (installed.contains(family)) {
            result.setFamily(family);
            return result;
        }
    }
    result.setStyleHint(QFont::SansSerif);
    return result;
}

QFont enlargedFont(const QFont &font, qreal logicalDpi)
{
    return steppedFont(font, fontStepPoints, logicalDpi);
}

void installApplicationFont()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen 72 dpi stands in, so a pixel equals a point there.
    const qreal logicalDpi = screen ? screen->logicalDotsPerInch() : PointsPerInch;
    QApplication::setFont(enlargedFont(interfaceFont(QApplication::font()), logicalDpi));
}
