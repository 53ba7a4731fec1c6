#ifndef DISPLAYCHECK_H
#define DISPLAYCHECK_H

#include <QString>

// Whether the program can put a window on a screen. Only Qt's X11 platform (the default, or
// "xcb" chosen by QT_QPA_PLATFORM or -platform) is checked: the X server that DISPLAY names
// must accept a connection. Otherwise `problem` gets one line that says why.
bool displayReachable(int argc, char **argv, QString *problem);

#endif // DISPLAYCHECK_H
