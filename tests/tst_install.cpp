#include <QtTest>

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "X11Display.h"

// The build installed as a lab administrator installs it: into a prefix of its own, or staged
// under DESTDIR; its menu entry must start the installed program, which must find its theory.
class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void menuEntry_data();
    void menuEntry();
    void startFromMenuEntry_data();
    void startFromMenuEntry();

private:
    QTemporaryDir root;
    QString prefix;
};

namespace {

struct Run
{
    int exitCode = -1;
    QString output;
};

Run run(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run result;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAll());
    return result;
}

Run install(const QString &prefix, const QString &destDir = QString())
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DESTDIR", destDir);
    return run(CMAKE_COMMAND, {"--install", BUILD_DIR, "--prefix", prefix}, environment);
}

// The value of a desktop entry's key; an Exec value quoted as a whole loses its quotes.
QString entryValue(const QString &entryFile, const QString &key)
{
    QFile file(entryFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QString prefix = key + '=';
    for (const QString &line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (!line.startsWith(prefix))
            continue;
        QString value = line.mid(prefix.size());
        if (value.size() > 1 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return QString();
}

QString entryIn(const QString &installRoot)
{
    return installRoot + "/share/applications/lorentz-gas.desktop";
}

// A stand-in for the desktop's opener that writes down what it was asked to open.
bool writeRecordingOpener(const QString &folder, const QString &record)
{
    QFile opener(folder + "/xdg-open");
    if (!opener.open(QIODevice::WriteOnly))
        return false;
    opener.write(QString("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(record).toUtf8());
    opener.close();
    return opener.setPermissions(opener.permissions() | QFile::ExeOwner);
}

} // namespace

void TestInstall::initTestCase()
{
    QVERIFY(root.isValid());
    prefix = root.filePath("prefix");
    const Run installed = install(prefix);
    QVERIFY2(installed.exitCode == 0, qPrintable(installed.output));
    const Run staged = install("/opt/lorentz-gas", root.filePath("staging"));
    QVERIFY2(staged.exitCode == 0, qPrintable(staged.output));
}

void TestInstall::menuEntry_data()
{
    QTest::addColumn<QString>("installedPrefix");
    QTest::addColumn<QString>("onDisk"); // where that prefix lies until the staging is moved

    QTest::newRow("--prefix") << root.filePath("prefix") << root.filePath("prefix");
    QTest::newRow("DESTDIR") << "/opt/lorentz-gas" << root.filePath("staging/opt/lorentz-gas");
}

// The entry is valid and names the program, the data folder and an icon of this install.
void TestInstall::menuEntry()
{
    QFETCH(QString, installedPrefix);
    QFETCH(QString, onDisk);

    const QString entry = entryIn(onDisk);
    const Run validation = run("desktop-file-validate", {entry});
    QVERIFY2(validation.exitCode == 0 && !validation.output.contains("error"),
             qPrintable(validation.output));

    const QString exec = entryValue(entry, "Exec");
    const QString path = entryValue(entry, "Path");
    QCOMPARE(exec, installedPrefix + "/bin/lorentz-gas");
    QCOMPARE(path, installedPrefix + "/share/doc/lorentz-gas");
    QVERIFY(QFileInfo(onDisk + "/bin/lorentz-gas").isExecutable());
    QVERIFY(QFileInfo(onDisk + "/share/doc/lorentz-gas/Theory.pdf").isFile());
    QVERIFY(QFileInfo(onDisk + "/share/icons/hicolor/256x256/apps/" + entryValue(entry, "Icon")
                      + ".png").isFile());
}

void TestInstall::startFromMenuEntry_data()
{
    QTest::addColumn<bool>("inEntryPath");

    QTest::newRow("in the entry's Path") << true;
    QTest::newRow("elsewhere, as a menu that ignores Path") << false;
}

// Started from the entry's Exec, the installed program hands its installed theory document to
// the desktop's opener when "Теоретические основы" is pressed.
void TestInstall::startFromMenuEntry()
{
    QFETCH(bool, inEntryPath);

    Display11 display;
    QVERIFY(display.isOpen());
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString record = scratch.filePath("opened");
    QVERIFY(writeRecordingOpener(scratch.path(), record));

    const QString entry = entryIn(prefix);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", scratch.path() + ':' + environment.value("PATH"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(inEntryPath ? entryValue(entry, "Path") : scratch.path());
    program.start(entryValue(entry, "Exec"), QStringList());
    QVERIFY(program.waitForStarted());

    Window window = 0;
    QTRY_VERIFY_WITH_TIMEOUT((window = display.windowOf(program.processId())) != 0, 10000);
    // The title page's first button has the focus; the next one is the theory's.
    display.type(window, {XK_Tab, XK_space});
    QFile opened(record);
    QTRY_VERIFY_WITH_TIMEOUT(opened.exists() && opened.size() > 0, 10000);
    display.askToClose(window);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 0);

    QVERIFY(opened.open(QIODevice::ReadOnly));
    const QUrl document = QUrl::fromLocalFile(prefix + "/share/doc/lorentz-gas/Theory.pdf");
    QCOMPARE(QString::fromUtf8(opened.readAll()).trimmed(), QString::fromUtf8(document.toEncoded()));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
