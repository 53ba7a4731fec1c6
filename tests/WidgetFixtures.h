#ifndef WIDGETFIXTURES_H
#define WIDGETFIXTURES_H

#include <QApplication>
#include <QTest>
#include <QWidget>

// Makes a shown window the active one, where the keyboard goes; on a bare X server without a
// window manager the activation may need asking for twice.
inline bool makeActive(QWidget *window)
{
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window, 1000))
        QApplication::setActiveWindow(window);
    return window->isActiveWindow();
}

#endif // WIDGETFIXTURES_H
