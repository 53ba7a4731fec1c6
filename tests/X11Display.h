#ifndef X11DISPLAY_H
#define X11DISPLAY_H

// For tests that start the program as a user does and look at its windows from outside.

#include <QList>
#include <QSize>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

// The X connection of the display the program runs on.
class Display11
{
public:
    Display11() : m_display(XOpenDisplay(nullptr))
    {
        // Other clients' windows may go away while the tree is read: a failed request is
        // then only a window that does not match, not the end of the test.
        XSetErrorHandler([](::Display *, XErrorEvent *) { return 0; });
    }
    ~Display11()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool isOpen() const { return m_display; }

    // The top-level window that the process with this id put on the screen, or 0.
    Window windowOf(qint64 pid) const
    {
        Window root, parent;
        Window *children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return 0;
        for (unsigned int i = 0; i < count && !found; ++i) {
            if (pidOf(children[i]) == pid && isMapped(children[i]))
                found = children[i];
        }
        XFree(children);
        return found;
    }

    bool coversScreen(Window window) const
    {
        XWindowAttributes attributes;
        return XGetWindowAttributes(m_display, window, &attributes)
               && attributes.width >= DisplayWidth(m_display, DefaultScreen(m_display))
               && attributes.height >= DisplayHeight(m_display, DefaultScreen(m_display));
    }

    // What a window manager sends when the user closes the window.
    void askToClose(Window window) const
    {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, window, False, NoEventMask, &event);
        XFlush(m_display);
    }

    // The width and height of the first picture in the window's _NET_WM_ICON, or 0 x 0.
    QSize iconSize(Window window) const
    {
        const QList<unsigned long> size = cardinals(window, "_NET_WM_ICON", 2);
        return size.size() == 2 ? QSize(int(size[0]), int(size[1])) : QSize();
    }

    // Gives the window the keyboard and types the keys into it, as a user would.
    void type(Window window, const QList<KeySym> &keys) const
    {
        XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
        for (KeySym key : keys) {
            const KeyCode code = XKeysymToKeycode(m_display, key);
            XTestFakeKeyEvent(m_display, code, True, CurrentTime);
            XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        }
        XSync(m_display, False);
    }

private:
    qint64 pidOf(Window window) const
    {
        const QList<unsigned long> pid = cardinals(window, "_NET_WM_PID", 1);
        return pid.size() == 1 ? qint64(pid[0]) : -1;
    }
    // The first count numbers of a window's property of that name; fewer if it has fewer.
    QList<unsigned long> cardinals(Window window, const char *name, long count) const
    {
        Atom type;
        int format;
        unsigned long items, remaining;
        unsigned char *data = nullptr;
        QList<unsigned long> values;
        if (XGetWindowProperty(m_display, window, XInternAtom(m_display, name, False), 0, count, False,
                               XA_CARDINAL, &type, &format, &items, &remaining, &data) == Success && data) {
            const auto *numbers = reinterpret_cast<const unsigned long *>(data);
            for (unsigned long k = 0; k < items; ++k)
                values << numbers[k];
        }
        if (data)
            XFree(data);
        return values;
    }
    bool isMapped(Window window) const
    {
        XWindowAttributes attributes;
        return XGetWindowAttributes(m_display, window, &attributes)
               && attributes.map_state == IsViewable;
    }

    ::Display *m_display;
};

#endif // X11DISPLAY_H
