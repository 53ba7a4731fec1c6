#include <QApplication>
#include <QLocale>
#include <QScreen>

#include "ApplicationFont.h"
#include "MainWindow.h"

// Sources and forms are UTF-8, which tr() and the forms' translate() read as they are.
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));  // "2 500", "0,5"
    enlargeApplicationFont();

    MainWindow window;
    // Where no window manager honours the full-screen request (a bare X server),
    // the window still covers the screen.
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.showFullScreen();
    return application.exec();
}
