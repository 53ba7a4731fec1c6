#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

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

private:
    qint64 pidOf(Window window) const
    {
        Atom type;
        int format;
        unsigned long items, remaining;
        unsigned char *data = nullptr;
        const Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
        qint64 pid = -1;
        if (XGetWindowProperty(m_display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &remaining, &data) == Success && data && items == 1)
            pid = qint64(*reinterpret_cast<unsigned long *>(data));
        if (data)
            XFree(data);
        return pid;
    }
    bool isMapped(Window window) const
    {
        XWindowAttributes attributes;
        return XGetWindowAttributes(m_display, window, &attributes)
               && attributes.map_state == IsViewable;
    }

    ::Display *m_display;
};

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void closingTheWindowEndsWithZero();
};

// The built program, started as a user starts it, covers the screen and ends with
// exit code 0 when its window is closed.
void TestProgram::closingTheWindowEndsWithZero()
{
    Display11 display;
    QVERIFY(display.isOpen());
    QTemporaryDir workingDir;
    QProcess program;
    program.setWorkingDirectory(workingDir.path());
    program.start(LORENTZ_GAS, QStringList());
    QVERIFY(program.waitForStarted());

    Window window = 0;
    QTRY_VERIFY_WITH_TIMEOUT((window = display.windowOf(program.processId())) != 0, 10000);
    QTRY_VERIFY(display.coversScreen(window));
    display.askToClose(window);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
