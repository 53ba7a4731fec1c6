#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include "BuildVersion.h"
#include "X11Display.h"

class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void closingTheWindowEndsWithZero();
    void windowCarriesIcon();
    void dialogsInRussian();
    void withoutDisplay_data();
    void withoutDisplay();
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
};

namespace {

// Starts the built program in an empty working directory and waits for its window.
Window startProgram(QProcess &program, const Display11 &display, const QTemporaryDir &workingDir)
{
    program.setWorkingDirectory(workingDir.path());
    program.start(LORENTZ_GAS, QStringList());
    if (!program.waitForStarted())
        return 0;
    Window window = 0;
    const auto shown = [&] { return (window = display.windowOf(program.processId())) != 0; };
    return QTest::qWaitFor(shown, 10000) ? window : 0;
}

// The built program as a user starts it, with its window shown where there is a display.
struct RunningProgram
{
    Display11 display;
    QTemporaryDir workingDir;
    QProcess program;
    Window window = 0;

    RunningProgram()
    {
        if (display.isOpen())
            window = startProgram(program, display, workingDir);
    }
    // Asks the window to close; whether the program ended then.
    bool close()
    {
        display.askToClose(window);
        return program.waitForFinished(10000);
    }
};

} // namespace

// The built program, started as a user starts it, covers the screen and ends with
// exit code 0 when its window is closed.
void TestProgram::closingTheWindowEndsWithZero()
{
    RunningProgram p;
    QVERIFY(p.display.isOpen());
    QVERIFY(p.window != 0);
    QTRY_VERIFY(p.display.coversScreen(p.window));
    QVERIFY(p.close());
    QCOMPARE(p.program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.program.exitCode(), 0);
}

// Task bars and window switchers show the icon that the window hands to the X server.
void TestProgram::windowCarriesIcon()
{
    RunningProgram p;
    QVERIFY(p.display.isOpen());
    QVERIFY(p.window != 0);
    const QSize icon = p.display.iconSize(p.window);
    QVERIFY(p.close());
    QVERIFY2(!icon.isEmpty(), "no _NET_WM_ICON on the window");
    QCOMPARE(icon.width(), icon.height());
}

// Qt's own dialogs (files, colours, messages) speak Russian where the program has installed
// Qt's Russian translations: the translator maps their file into the running program.
void TestProgram::dialogsInRussian()
{
    RunningProgram p;
    QVERIFY(p.display.isOpen());
    QVERIFY(p.window != 0);
    QFile maps(QStringLiteral("/proc/%1/maps").arg(p.program.processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    QVERIFY(p.close());
    QVERIFY2(mapped.contains("/qtbase_ru.qm"), "Qt's Russian translations are not loaded");
}

void TestProgram::withoutDisplay_data()
{
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QString>("named");

    QTest::newRow("no DISPLAY") << QByteArray() << "DISPLAY";
    QTest::newRow("no server on the display") << QByteArray(":99999") << ":99999";
}

// Without a screen the program says so in one line and ends with code 1, not with Qt's abort.
void TestProgram::withoutDisplay()
{
    QFETCH(QByteArray, display);
    QFETCH(QString, named);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("WAYLAND_DISPLAY");
    if (display.isEmpty())
        environment.remove("DISPLAY");
    else
        environment.insert("DISPLAY", QString::fromLatin1(display));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(LORENTZ_GAS, QStringList());
    QVERIFY(program.waitForFinished(10000));

    const QString errors = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(errors.count('\n'), 1);
    QVERIFY2(errors.endsWith('\n') && errors.contains(named), qPrintable(errors));
    QVERIFY(program.readAllStandardOutput().isEmpty());
}

void TestProgram::answersWithoutDisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("starts");

    QTest::newRow("program, version") << LORENTZ_GAS << "--version" << "lorentz-gas " LORENTZ_VERSION "\n";
    QTest::newRow("program, help") << LORENTZ_GAS << "--help" << "Использование: lorentz-gas ";
    QTest::newRow("program, -h") << LORENTZ_GAS << "-h" << "Использование: lorentz-gas ";
    QTest::newRow("batch command, version")
        << LORENTZ_GAS_BATCH << "--version" << "lorentz-gas-batch " LORENTZ_VERSION "\n";
}

// --help and --version print to standard output and end with code 0, with no display (as
// help2man runs them for the manual pages); the version is the build's, which the package has.
void TestProgram::answersWithoutDisplay()
{
    QFETCH(QString, program);
    QFETCH(QString, option);
    QFETCH(QString, starts);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, {option});
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(output.startsWith(starts), qPrintable(output));
    if (option == "--version")
        QCOMPARE(output, starts);
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
