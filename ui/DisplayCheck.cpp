/*
 * Finds out before any window is made whether an X server can be reached, by opening a trial
 * connection, and writes the reason into problem if not.
 */
#include "DisplayCheck.h"

#include <QByteArray>

#include <X11/Xlib.h>

#include <cstring>

namespace {

// The platform plugin Qt will load: -platform on the command line wins over QT_QPA_PLATFORM.
QByteArray chosenPlatform(int argc, char **argv)
{
    // The bound i + 1 keeps a value behind the option, so a final -platform without one is
    // ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0)
            return argv[i + 1];
    }
    return qgetenv("QT_QPA_PLATFORM");
}

} // namespace

bool displayReachable(int argc, char **argv, QString *problem)
{
    const QByteArray platform = chosenPlatform(argc, argv);
    // An empty choice means Qt's default and is checked like xcb.
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return true;

    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        *problem = QStringLiteral("нет дисплея: переменная DISPLAY не задана, "
                                  "программе нужен графический сеанс");
        return false;
    }
    ::Display *connection = XOpenDisplay(display.constData());
    if (!connection) {
        *problem = QStringLiteral("нет связи с X-сервером дисплея %1")
                       .arg(QString::fromLocal8Bit(display));
        return false;
    }
    // The connection was only a trial, so it is closed at once.
    XCloseDisplay(connection);
    return true;
}
