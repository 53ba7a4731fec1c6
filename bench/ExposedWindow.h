#ifndef EXPOSEDWINDOW_H
#define EXPOSEDWINDOW_H

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

// Waits (up to 5 s) until the shown widget's window is on the screen, so that what a
// benchmark times is drawing, not the window's first mapping.
inline bool waitForExposed(QWidget &widget)
{
    QElapsedTimer clock;
    clock.start();
    while (!(widget.windowHandle() && widget.windowHandle()->isExposed())) {
        if (clock.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QCoreApplication::processEvents();
    return true;
}

#endif // EXPOSEDWINDOW_H
