#include <QApplication>
#include <QScreen>

#include <cstdio>

#include "ApplicationSetUp.h"
#include "CommandLineAnswers.h"
#include "DisplayCheck.h"
#include "MainWindow.h"
#include "QtTranslations.h"

// Sources and forms are UTF-8, which tr() and the forms' translate() read as they are.
int main(int argc, char **argv)
{
    if (answeredOnCommandLine(argc, argv))
        return 0;
    // Without a screen Qt would abort with advice to reinstall; one line says what is wrong.
    QString noDisplay;
    if (!displayReachable(argc, argv, &noDisplay)) {
        std::fprintf(stderr, "lorentz-gas: %s\n", noDisplay.toUtf8().constData());
        return 1;
    }

    QApplication application(argc, argv);
    setUpApplication();
    installRussianQtTranslations(application);

    MainWindow window;
    // Where no window manager honours the full-screen request (a bare X server),
    // the window still covers the screen.
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.showFullScreen();
    return application.exec();
}
