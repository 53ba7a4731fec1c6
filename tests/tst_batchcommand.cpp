/*
 * Runs the batch program as a child process and judges it from outside, by its exit code, its
 * standard error and the files it leaves. Before each test and each data row init() makes a new
 * folder with an old result in it; run() and runScript() start the program there and keep its
 * standard error in a member that the next call overwrites. The codes expected are 0 for a
 * finished run, 2 for refused input, 1 for a run that failed and 128 plus the number for a signal.
 * Tests of untouched files compare a snapshot() from before with one from after.
 */
#include <QtTest>

#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "AvailableCpus.h"

namespace {

// The files of a folder with their sizes, times and contents.
QStringList snapshot(const QString &folder)
{
    // The time of change is part of an entry, so a file rewritten with the same contents still
    // shows as a difference. The folder itself has no entry: a temporary file made and removed
    // directly in it leaves no trace here, one left behind does.
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QFile file(info.filePath());
        const QByteArray contents = info.isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        entries.append(QStringLiteral("%1 %2 %3 %4")
                           .arg(info.filePath())
                           .arg(info.size())
                           .arg(info.lastModified().toMSecsSinceEpoch())
                           .arg(QString::fromLatin1(contents.toHex())));
    }
    // The iterator promises no order, and two snapshots are compared as lists.
    entries.sort();
    return entries;
}

// What the command wrote to standard error, without the list of leak suppressions that a
// sanitized build adds at the end.
QString ownLines(const QByteArray &standardError)
{
    const QString text = QString::fromUtf8(standardError);
    // The row of dashes is part of the search text, so the cut falls before it and the tests can
    // count the command's own lines. Without such a list the text comes back whole.
    const int sanitizer = text.indexOf(QStringLiteral("-----------------------------------------------------\nSuppressions used"));
    return sanitizer < 0 ? text : text.left(sanitizer);
}

// The command with its standard error on a new pseudo-terminal.
class ProcessOnTerminal : public QProcess
{
public:
    // Each step needs the one before it, and slave stays -1 if one of them fails, so that
    // isReady() has a single value to look at. O_NOCTTY keeps the new terminal from becoming the
    // controlling terminal of the tests.
    ProcessOnTerminal()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            slave = ::open(ptsname(master), O_RDWR | O_NOCTTY);
        if (slave < 0)
            problem = QString("could not open a pseudo-terminal (%1); is /dev/pts mounted?")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~ProcessOnTerminal() override
    {
        ::close(slave);
        ::close(master);
    }
    bool isReady() const { return slave >= 0; }
    // Why it is not ready.
    QString problem;
    // What the command wrote to the terminal; call after it has finished.
    QByteArray terminalText() const
    {
        QByteArray text;
        char buffer[4096];
        // This process holds the slave side open itself, so a read from an empty terminal would
        // wait for more text without end. Without blocking, the read fails once everything has
        // been fetched, and that ends the loop.
        fcntl(master, F_SETFL, O_NONBLOCK);
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
            text.append(buffer, int(n));
        return text;
    }

protected:
    // Runs in the child between fork and exec, after QProcess has set up its own channels, so the
    // terminal takes the place of whatever standard error was there. Standard output is left
    // alone.
    void setupChildProcess() override { ::dup2(slave, STDERR_FILENO); }

private:
    int master = -1;
    int slave = -1;
};

// Sends the signal to the command while it runs; a process that has ended has no id, and
// kill(0) would reach the whole group of the tests.
bool signalRunning(const QProcess &process, int signal)
{
    // QProcess learns that its child has ended through events, so the callers' qWait() beforehand
    // also brings the state up to date. The result is false both for a command that ended too
    // early and for a signal that could not be sent.
    return process.state() == QProcess::Running && process.processId() > 0
           && ::kill(pid_t(process.processId()), signal) == 0;
}

}

// lorentz-gas-batch run as a user runs it.
class TestBatchCommand : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot of this name by itself before each test function and each of its data
    // rows.
    void init();
    void badInputTouchesNothing_data();
    void badInputTouchesNothing();
    void inputAtTheBoundsRuns_data();
    void inputAtTheBoundsRuns();
    void documentedHeaders();
    void messagesInRussian_data();
    void messagesInRussian();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void brokenStandardOutputIsReported();
    void specialFilesAreWrittenDirectly_data();
    void specialFilesAreWrittenDirectly();
    void signalKeepsTheOldFiles_data();
    void signalKeepsTheOldFiles();
    void signalEndsAWaitingRun_data();
    void signalEndsAWaitingRun();
    void progressOnlyOnATerminal_data();
    void progressOnlyOnATerminal();
    void progressMovesEverySecond();
    void threadsGiveTheSameFiles_data();
    void threadsGiveTheSameFiles();
    void threadsReachTheModel();
    void regularFilesAnywhereAreReplacedWhole();
    void closedStandardOutputIsAnError_data();
    void closedStandardOutputIsAnError();
    void outputsAreCommittedTogether();
    void namesKeepTheirBytes();
    void devicesAreNeverOneFile();
    void limitsOfTheProcess_data();
    void limitsOfTheProcess();
    void eachModelOptionChangesTheSamples_data();
    void eachModelOptionChangesTheSamples();
    void samplesAtTheirTimes_data();
    void samplesAtTheirTimes();
    void threadsShareTheWork();
    void contactMarginChangesOnlyWhatItIsAskedTo();
    void plotPicture_data();
    void plotPicture();
    void theoryOnThePicture();
    void pictureFollowsEvery();
    void traceOfOneElectron();
    void pictureNumbersReadTheRussianWay();

private:
    // Runs the shell's script in the folder with the command as $0; its exit code.
    int runScript(const QString &script);
    // Runs the command in the folder; its exit code. What it wrote to standard error is kept.
    int run(const QStringList &arguments);
    QByteArray contentsOf(const QString &name) const;

    std::unique_ptr<QTemporaryDir> folder;
    // Set by run() and runScript() once the command has finished. After a timeout, where they
    // return -1, it still holds the text of the call before.
    QByteArray standardError;
};

void TestBatchCommand::init()
{
    // Replacing the pointer deletes the folder of the test before with everything in it, so no
    // test sees another's files.
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    QFile old(folder->filePath("old.csv"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an earlier run\n");
    // The link's target is a relative name, which is resolved from the link's own folder: link.csv
    // and old.csv are two names of one file, as the rows on outputs that share a file need.
    QVERIFY(QFile::link("old.csv", folder->filePath("link.csv")));
}

int TestBatchCommand::run(const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder->path());
    // As a batch job runs it: no login session, so no runtime folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("XDG_RUNTIME_DIR");
    process.setProcessEnvironment(environment);
    process.start(LORENTZ_GAS_BATCH, arguments);
    // A timeout and a crash both give -1, which differs from the codes the tests expect, so
    // neither passes for an ordinary end.
    if (!process.waitForFinished(60000))
        return -1;
    standardError = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

int TestBatchCommand::runScript(const QString &script)
{
    QProcess process;
    process.setWorkingDirectory(folder->path());
    // The argument after the script becomes $0, which spares the scripts from quoting the
    // program's path. Unlike run(), this leaves XDG_RUNTIME_DIR as the tests have it.
    process.start("sh", {"-c", script, LORENTZ_GAS_BATCH});
    if (!process.waitForFinished(60000))
        return -1;
    standardError = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// A file that is missing or cannot be read gives the same empty result as an empty one. Two
// outputs that compare equal therefore prove something only after the run's exit code, or the
// number of lines, has been checked.
QByteArray TestBatchCommand::contentsOf(const QString &name) const
{
    QFile file(folder->filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestBatchCommand::badInputTouchesNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("option");  // what the one line must name

    QTest::newRow("not a number") << QStringList{"--spacing", "64,5"} << "--spacing";
    QTest::newRow("NaN") << QStringList{"--radius", "nan"} << "--radius";
    QTest::newRow("infinity") << QStringList{"--frequency", "inf"} << "--frequency";
    QTest::newRow("minus infinity") << QStringList{"--time", "-inf"} << "--time";
    QTest::newRow("grid below 1 x 1") << QStringList{"--grid", "0x5"} << "--grid";
    QTest::newRow("grid above 1000 x 1000") << QStringList{"--grid", "12x1001"} << "--grid";
    QTest::newRow("grid of one number") << QStringList{"--grid", "12"} << "--grid";
    // With the default radius 10 and amplitude 5 neighbouring discs touch at 2 × 15 = 30, and with
    // margins of 0.1 at 2 × 15.1 = 30.2. The spacing has to be greater, so 30, 30.2 and the next
    // double above 30 are all refused.
    QTest::newRow("discs touch") << QStringList{"--spacing", "30"} << "--spacing";
    QTest::newRow("discs touch with their contact margins") << QStringList{"--spacing", "30.2"} << "--spacing";
    QTest::newRow("margins one step above touching discs")
        << QStringList{"--spacing", "30.000000000000004"} << "--spacing";
    QTest::newRow("a box with no room for an electron")
        << QStringList{"--grid", "1x1", "--spacing", "1e-8", "--radius", "0", "--amplitude", "0"} << "--spacing";
    // Here 2 × (10 + 0 + 0.1) = 20.2 exceeds the spacing of 20. A grid of one disc is held to the
    // same rule as one with neighbours.
    QTest::newRow("a disc covering its cell")
        << QStringList{"--grid", "1x1", "--spacing", "20", "--radius", "10", "--amplitude", "0"} << "--spacing";
    QTest::newRow("discs overlap")
        << QStringList{"--radius", "20", "--amplitude", "10", "--spacing", "59.9"} << "--spacing";
    QTest::newRow("negative radius") << QStringList{"--radius", "-1", "--amplitude", "0"} << "--radius";
    QTest::newRow("negative amplitude") << QStringList{"--amplitude", "-0.5"} << "--amplitude";
    QTest::newRow("amplitude above radius") << QStringList{"--radius", "4", "--amplitude", "4.5"} << "--amplitude";
    // The amplitude is not given and keeps its default of 5, so the line has to name --radius, the
    // option that the user did type.
    QTest::newRow("radius below the default amplitude") << QStringList{"--radius", "0"} << "--radius";
    QTest::newRow("speed 0") << QStringList{"--speed", "0"} << "--speed";
    QTest::newRow("negative speed") << QStringList{"--speed", "-100"} << "--speed";
    QTest::newRow("speed whose square overflows") << QStringList{"--speed", "1e200"} << "--speed";
    // The shorter side of the default box is 10 × 64.5 = 645, and a step lasts 1/60, so the
    // greatest speed is 645 × 60 = 38700. The value here is the next double above it.
    QTest::newRow("a tick's flight longer than the box") << QStringList{"--speed", "38700.000000000007"} << "--speed";
    QTest::newRow("speed 1e9") << QStringList{"--speed", "1e9"} << "--speed";
    QTest::newRow("a number beyond a double") << QStringList{"--frequency", "1e309"} << "--frequency";
    // At the default amplitude of 5 the bound is 5 × 1200 / 60 = 100 in a tick, which is 1000
    // margins of 0.1. This is the next double above 1200.
    QTest::newRow("a surface sweeping 1000 margins a tick and more")
        << QStringList{"--frequency", "1200.0000000000002"} << "--frequency";
    // The spacing passes, since 2 × (1e8 + 1e8 + 0.1) = 4.000000002e8 is less than 4.0000003e8.
    // What is left to refuse is how fast the surface moves, and the line names the amplitude for
    // it.
    QTest::newRow("a large disc pulsating fast")
        << QStringList{"--radius", "1e8", "--amplitude", "1e8", "--spacing", "4.0000003e8", "--speed", "1e5"}
        << "--amplitude";
    // The radius needs a spacing above 2 × 105.1 = 210.2, far more than the default 64.5. As the
    // spacing was not given, the radius is to be named.
    QTest::newRow("a radius too large for the default spacing") << QStringList{"--radius", "100"} << "--radius";
    // With one step per unit an electron at the default speed of 100 flies 100 in a step, more
    // than the 64.5 of a box of one cell. The speed is the default, so the number of steps is at
    // fault.
    QTest::newRow("few steps for the default speed")
        << QStringList{"--grid", "1x1", "--steps-per-unit", "1"} << "--steps-per-unit";
    // A time of 2000 is far below the bound of 86400 on model time, so it is not that bound which
    // refuses this row.
    QTest::newRow("a run beyond a day")
        << QStringList{"--kick", "wall", "--grid", "6x5", "--spacing", "34.5", "--frequency", "1200", "--electrons",
                       "500", "--time", "2000"}
        << "--time";
    QTest::newRow("output without a name") << QStringList{"--output", ""} << "--output";
    QTest::newRow("plot without a name") << QStringList{"--plot", ""} << "--plot";
    // 256 letters and ".csv" make 260 bytes, and Linux file systems commonly take 255 for one
    // name.
    QTest::newRow("a name longer than a folder takes")
        << QStringList{"--histogram", QString(256, 'h') + ".csv"} << "--histogram";
    // 900 names of 4 letters and 899 slashes make 4499 bytes, above the 4096 that Linux takes for
    // a path, though each name is short enough by itself.
    QTest::newRow("a path longer than the system takes")
        << QStringList{"--output", QStringList(QVector<QString>(900, "abcd").toList()).join('/')} << "--output";
    QTest::newRow("no electrons") << QStringList{"--electrons", "0"} << "--electrons";
    // This is 2 to the power 32, one more than 32 bits hold: a number cut to 32 bits would become
    // 0 instead of being refused as too large.
    QTest::newRow("electrons beyond memory") << QStringList{"--electrons", "4294967296"} << "--electrons";
    QTest::newRow("electrons not whole") << QStringList{"--electrons", "10.5"} << "--electrons";
    QTest::newRow("time 0") << QStringList{"--time", "0"} << "--time";
    QTest::newRow("negative time") << QStringList{"--time", "-5"} << "--time";
    // The next double above 86400, where neighbouring doubles are about 1.5e-11 apart.
    QTest::newRow("time beyond a day") << QStringList{"--time", "86400.000000000015"} << "--time";
    QTest::newRow("time 1e9") << QStringList{"--time", "1e9"} << "--time";
    QTest::newRow("interval beyond a day") << QStringList{"--every", "86401"} << "--every";
    QTest::newRow("interval 0") << QStringList{"--every", "0"} << "--every";
    QTest::newRow("negative interval") << QStringList{"--every", "-1"} << "--every";
    QTest::newRow("unknown phases") << QStringList{"--phases", "random"} << "--phases";
    QTest::newRow("no threads") << QStringList{"--threads", "0"} << "--threads";
    QTest::newRow("negative seed") << QStringList{"--seed", "-1"} << "--seed";
    QTest::newRow("seed beyond 32 bits") << QStringList{"--seed", "4294967296"} << "--seed";
    QTest::newRow("no steps per unit") << QStringList{"--steps-per-unit", "0"} << "--steps-per-unit";
    QTest::newRow("steps per unit not whole") << QStringList{"--steps-per-unit", "60.5"} << "--steps-per-unit";
    QTest::newRow("unknown kick") << QStringList{"--kick", "elastic"} << "--kick";
    QTest::newRow("no contact margin") << QStringList{"--margin", "0"} << "--margin";
    QTest::newRow("contact margin below 0.001") << QStringList{"--margin", "0.00099"} << "--margin";
    QTest::newRow("contact margin above 1") << QStringList{"--margin", "1.5"} << "--margin";
    // The wider margin moves the bound to 2 × (10 + 5 + 0.5) = 31, and a spacing equal to the
    // bound is still refused.
    QTest::newRow("discs touch with wider contact margins")
        << QStringList{"--margin", "0.5", "--spacing", "31"} << "--spacing";
    QTest::newRow("theory without a picture") << QStringList{"--theory"} << "--theory";
    QTest::newRow("unknown option") << QStringList{"--colour", "red"} << "--colour";
    QTest::newRow("unknown short option") << QStringList{"-x"} << "-x";
    QTest::newRow("value missing") << QStringList{"--time"} << "--time";
    QTest::newRow("stray argument") << QStringList{"100"} << "«100»";
    QTest::newRow("output in a missing folder") << QStringList{"--output", "missing/s.csv"} << "--output";
    QTest::newRow("output in a file, not a folder") << QStringList{"--output", "old.csv/s.csv"} << "--output";
    QTest::newRow("output is a folder") << QStringList{"--output", "."} << "--output";
    QTest::newRow("histogram in a missing folder")
        << QStringList{"--histogram", "missing/h.csv"} << "--histogram";
    QTest::newRow("plot in a missing folder") << QStringList{"--plot", "missing/p.png"} << "--plot";
    QTest::newRow("plot of another kind") << QStringList{"--plot", "p.jpg"} << "--plot";
    // The names differ as text but lead to one file, so comparing the strings would not find the
    // clash.
    QTest::newRow("two outputs in one file")
        << QStringList{"--output", "s.csv", "--histogram", "./s.csv"} << "--histogram";
    // Electrons are counted from 0 and the test runs with 10 of them, so 9 is the last that can be
    // traced.
    QTest::newRow("trace of an electron beyond the last") << QStringList{"--trace", "10", "t.csv"} << "--trace";
    QTest::newRow("trace of a negative electron") << QStringList{"--trace", "-1", "t.csv"} << "--trace";
    QTest::newRow("trace without its file") << QStringList{"--trace", "3"} << "--trace";
    QTest::newRow("trace into the samples' file") << QStringList{"--trace", "3", "old.csv"} << "--trace";
    QTest::newRow("trace in a missing folder") << QStringList{"--trace", "3", "missing/t.csv"} << "--trace";
    QTest::newRow("two outputs in one file through a link") << QStringList{"--histogram", "link.csv"} << "--histogram";
    QTest::newRow("standard output twice")
        << QStringList{"--output", "-", "--histogram", "/dev/stdout"} << "--histogram";
    // The histogram and the picture could be opened, yet neither may appear: the outputs have to
    // be checked together before one of them is made.
    QTest::newRow("later outputs fine, an earlier one not")
        << QStringList{"--histogram", "h.csv", "--plot", "p.svg", "--output", "missing/s.csv"} << "--output";
}

void TestBatchCommand::badInputTouchesNothing()
{
    // The row's arguments follow the good ones, so a row with its own --time or --output gives
    // that option twice, and the later value has to count.
    QFETCH(QStringList, arguments);
    QFETCH(QString, option);

    // The bad option among good ones that write into the same folder.
    const QStringList all = QStringList{"--output", "old.csv", "--electrons", "10", "--time", "1"} + arguments;
    const QStringList before = snapshot(folder->path());
    QProcess process;
    process.setWorkingDirectory(folder->path());
    process.start(LORENTZ_GAS_BATCH, all);
    QVERIFY(process.waitForFinished());

    // An exit code means something only for a process that ended by itself, so the way it ended is
    // checked first.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 2);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    const QString error = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(error.count('\n'), 1);
    QVERIFY2(error.endsWith('\n'), qPrintable(error));
    // The colon belongs to the search text: the option has to stand as the subject of the line,
    // not just be mentioned in the explanation.
    QVERIFY2(error.contains(option + ':'), qPrintable(error));
    QCOMPARE(snapshot(folder->path()), before);
}

// The whole line: the option, then what it accepts, in Russian; only the option's name, the
// value given and the file names are in Latin letters.
void TestBatchCommand::messagesInRussian_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line");

    // The number is too large for a double and would read as infinity, yet the line has to quote
    // it as it was typed.
    QTest::newRow("a number beyond a double")
        << QStringList{"--spacing", "1e309"} << "--spacing: ожидается число от -1e9 до 1e9; получено «1e309»";
    QTest::newRow("time beyond a day, near")
        << QStringList{"--time", "90000"}
        << "--time: ожидается число больше 0 и не больше 86400 (сутки модельного времени); получено «90000»";
    // 2e9 is beyond both the general range of 1e9 and the day. The line has to name the day, the
    // bound that helps the user, just as for 90000.
    QTest::newRow("time beyond a day, far")
        << QStringList{"--time", "2e9"}
        << "--time: ожидается число больше 0 и не больше 86400 (сутки модельного времени); получено «2e9»";
    QTest::newRow("radius 0 alone")
        << QStringList{"--radius", "0"} << "--radius: ожидается число не меньше амплитуды (5, --amplitude); получено «0»";
    QTest::newRow("touching with the margins")
        << QStringList{"--spacing", "30.2"}
        << "--spacing: ожидается число больше 2 × (радиус + амплитуда + 0.1) = 30.2, иначе соседние диски с "
           "зазором 0.1 касаются; получено «30.2»";
    QTest::newRow("a radius against the default spacing")
        << QStringList{"--radius", "100"}
        << "--radius: ожидается число, при котором 2 × (радиус + амплитуда + 0.1) меньше шага решётки (64.5, "
           "--spacing), иначе соседние диски с зазором 0.1 касаются; получено «100»";
    QTest::newRow("too fast for the box")
        << QStringList{"--speed", "1e5"}
        << "--speed: ожидается число больше 0 и не больше 38700: за шаг 1/60 электрон пролетает не больше "
           "коробки (645); получено «1e5»";
    QTest::newRow("a folder that is missing")
        << QStringList{"--output", "missing/s.csv"}
        << "--output: ожидается файл в папке, доступной для записи; «missing/s.csv»: нет такого файла или папки";
}

void TestBatchCommand::messagesInRussian()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    QProcess process;
    process.setWorkingDirectory(folder->path());
    process.start(LORENTZ_GAS_BATCH, QStringList{"--time", "1"} + arguments);
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 2);
    // The whole of standard error is compared, so a second line or a changed word fails as well.
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), "lorentz-gas-batch: " + line + '\n');
}

// A small file system of its own, mounted in a namespace of the command's own, holds the old
// samples and a file that fills it; the new samples do not fit.
void TestBatchCommand::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("samples") << "--output";
    QTest::newRow("histograms") << "--histogram";
    QTest::newRow("picture") << "--plot";
}

void TestBatchCommand::fullDiskKeepsTheOldFile()
{
    QFETCH(QString, option);
    // The kind of picture follows from the ending of its name, so the old file needs one that
    // --plot accepts.
    const QString name = option == "--plot" ? "old.png" : "old.csv";
    // With pages of 4096 bytes the 64k hold 16 pages. The old file of 1892 bytes takes one, and
    // the filler asks for 62000 bytes where 61440 are left, so it fills the rest and its own error
    // is thrown away. The samples go outside the mount when another output is tested, so that just
    // the tested one fails. Code, error, listing and copy are written outside too, because the
    // mount disappears with its namespace.
    const QString script = QStringLiteral(
        "mount -t tmpfs -o size=64k lorentz full || exit 99\n"
        "seq 1 500 > full/%1\n"
        "head -c 62000 /dev/zero > full/filler 2>/dev/null\n"
        "'%2' --quiet --electrons 1000 --time 100 --threads 2 %3 full/%1 %4 2> error.txt\n"
        "echo $? > code.txt\n"
        "ls -a full > entries.txt\n"
        "cp full/%1 kept\n").arg(name, LORENTZ_GAS_BATCH, option, option == "--output" ? "" : "--output s.csv");
    QVERIFY(QDir(folder->path()).mkdir("full"));
    QProcess process;
    process.setWorkingDirectory(folder->path());
    // Mounting takes root's rights, which the new user namespace gives inside itself without the
    // tests running as root.
    process.start("unshare", {"--user", "--map-root-user", "--mount", "sh", "-c", script});
    QVERIFY(process.waitForFinished(120000));
    // A refused unshare or the script's exit 99 comes before code.txt is written, so both count as
    // a machine that cannot run this test, not as a failure.
    if (process.exitCode() != 0 || !QFile::exists(folder->filePath("code.txt")))
        QSKIP("no mount namespace of our own here (unshare)");

    QCOMPARE(contentsOf("code.txt"), QByteArray("1\n"));
    const QString error = ownLines(contentsOf("error.txt"));
    QCOMPARE(error, QStringLiteral("lorentz-gas-batch: %1: не удалось записать «full/%2»: на диске нет места\n")
                        .arg(option, name));
    QByteArray old;
    for (int k = 1; k <= 500; ++k)
        old += QByteArray::number(k) + '\n';
    QCOMPARE(contentsOf("kept"), old);
    // The listing includes hidden names, so a temporary file left beside the old one would show up
    // here.
    QCOMPARE(contentsOf("entries.txt"), QByteArray(".\n..\nfiller\n") + name.toLatin1() + '\n');
}

void TestBatchCommand::brokenStandardOutputIsReported()
{
    QProcess process;
    // Linux fails writes to this device with "no space left", so the error arises without filling
    // a disk. No --output is given, yet the line must name it, as that is the option which sends
    // the samples elsewhere.
    process.setStandardOutputFile("/dev/full");
    process.start(LORENTZ_GAS_BATCH, {"--quiet", "--time", "5", "--electrons", "100"});
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             QStringLiteral("lorentz-gas-batch: --output: не удалось записать стандартный вывод: на диске нет места\n"));
}

// A named pipe, and a device where the tests may make one, stay what they were.
void TestBatchCommand::specialFilesAreWrittenDirectly_data()
{
    QTest::addColumn<bool>("device");
    QTest::newRow("named pipe") << false;
    QTest::newRow("device") << true;
}

void TestBatchCommand::specialFilesAreWrittenDirectly()
{
    QFETCH(bool, device);
    const QByteArray path = QFile::encodeName(folder->filePath("special"));
    // Major 1 and minor 3 are the null device of Linux, which takes all that is written to it.
    // Making a device needs rights that an ordinary user lacks, hence the skip.
    if (device && ::mknod(path.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        QSKIP("no right to make a device here");
    if (!device)
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    QProcess reader;
    if (!device) {
        // Opening a pipe for writing waits until somebody opens it for reading, so the reader has
        // to be started before the run.
        reader.start("cat", {path});
        QVERIFY(reader.waitForStarted());
    }
    QCOMPARE(run({"--quiet", "--time", "3", "--electrons", "100", "--output", "special"}), 0);
    struct stat info;
    QCOMPARE(::stat(path.constData(), &info), 0);
    // Had the program renamed a finished temporary file over the name, a regular file would stand
    // here now.
    QVERIFY(device ? S_ISCHR(info.st_mode) : S_ISFIFO(info.st_mode));
    if (!device) {
        QVERIFY(reader.waitForFinished());
        QVERIFY(reader.readAllStandardOutput().startsWith("time,mean,"));
    }
}

// Each signal that ends a run, at a record whose unit of model time takes many seconds, with
// a picture on the way: the run ends within a moment, every file as it was and no temporary
// file or runtime folder left.
void TestBatchCommand::signalKeepsTheOldFiles_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("plot");
    // The codes follow the shell's custom of 128 plus the signal's number: SIGINT is 2 and gives
    // 130, SIGQUIT is 3 and gives 131. The first word of a row's name is also used as text in the
    // expected message.
    QTest::newRow("SIGINT") << int(SIGINT) << 130 << false;
    QTest::newRow("SIGTERM") << int(SIGTERM) << 143 << false;
    QTest::newRow("SIGHUP") << int(SIGHUP) << 129 << false;
    QTest::newRow("SIGQUIT") << int(SIGQUIT) << 131 << false;
    QTest::newRow("SIGINT with a picture") << int(SIGINT) << 130 << true;
}

void TestBatchCommand::signalKeepsTheOldFiles()
{
    QFETCH(int, signal);
    QFETCH(int, code);
    QFETCH(bool, plot);
    QFile oldHistogram(folder->filePath("h.csv"));
    QVERIFY(oldHistogram.open(QIODevice::WriteOnly));
    oldHistogram.write("earlier histograms\n");
    // Closed before the snapshot, so that the contents have reached the file and its time of
    // change no longer moves.
    oldHistogram.close();
    const QTemporaryDir temporaries;
    QVERIFY(temporaries.isValid());
    const QStringList before = snapshot(folder->path());

    QProcess process;
    process.setWorkingDirectory(folder->path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("XDG_RUNTIME_DIR");
    // With a temporary folder of its own, whatever the run leaves there can be seen, apart from
    // the files of other programs.
    environment.insert("TMPDIR", temporaries.path());
    process.setProcessEnvironment(environment);
    // 20000 electrons at 20000 steps make 4e8 electron steps for one unit of model time, so the
    // signal arrives in the middle of a unit. A program that looked for signals only between units
    // would miss the limit below.
    QStringList arguments{"--quiet", "--force", "--electrons", "20000", "--steps-per-unit", "20000", "--time", "86400",
                          "--threads", "1", "--output", "old.csv", "--histogram", "h.csv"};
    if (plot)
        arguments += QStringList{"--plot", "p.png"};
    process.start(LORENTZ_GAS_BATCH, arguments);
    QVERIFY(process.waitForStarted());
    // Gives the program time to start up and get into its steps; a signal at once would test the
    // start instead.
    QTest::qWait(1500);
    QElapsedTimer clock;
    clock.start();
    QVERIFY2(signalRunning(process, signal), process.readAllStandardError().constData());
    QVERIFY(process.waitForFinished(20000));
    // The wait above allows 20 seconds though 3 are the limit, so a run that ends too slowly is
    // reported with the time it took.
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    // A process killed by the signal itself would count as a crash. A normal exit shows that the
    // program caught the signal and ended by its own path.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), code);
    // The signal's name is the first word of the row's name: "SIGINT with a picture" gives
    // "SIGINT".
    QCOMPARE(ownLines(process.readAllStandardError()),
             QStringLiteral("lorentz-gas-batch: счёт прерван сигналом %1; файлы не записаны, прежние не изменены\n")
                 .arg(QString(QTest::currentDataTag()).section(' ', 0, 0)));
    QCOMPARE(snapshot(folder->path()), before);
    QCOMPARE(snapshot(temporaries.path()), QStringList());
}

// A run that waits for the world, for a reader of its named pipe or for the reader of its
// standard output, still ends at a signal at once.
void TestBatchCommand::signalEndsAWaitingRun_data()
{
    QTest::addColumn<bool>("namedPipe");
    QTest::newRow("named pipe without a reader") << true;
    QTest::newRow("standard output never read") << false;
}

void TestBatchCommand::signalEndsAWaitingRun()
{
    QFETCH(bool, namedPipe);
    const QByteArray pipe = QFile::encodeName(folder->filePath("pipe"));
    QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
    QProcess stalled;  // reads nothing
    QProcess process;
    process.setWorkingDirectory(folder->path());
    if (!namedPipe) {
        // QProcess needs the two processes joined before either of them is started.
        process.setStandardOutputProcess(&stalled);
        stalled.start("sleep", {"30"});
        QVERIFY(stalled.waitForStarted());
    }
    // An interval of 0.0001 at 10000 steps per unit asks for a sample at each step, so an unread
    // pipe is soon full and the program stops in its write.
    process.start(LORENTZ_GAS_BATCH, {"--quiet", "--electrons", "10", "--steps-per-unit", "10000", "--every",
                                      "0.0001", "--time", "86400", "--output", namedPipe ? "pipe" : "-"});
    QVERIFY(process.waitForStarted());
    QTest::qWait(1500);
    if (!namedPipe) {
        // Linux names here the kernel function in which the process' main thread sleeps. A name
        // with "pipe" in it shows that the run really waits for its reader; without this check a
        // run still busy with its steps would pass as well.
        QFile state(QStringLiteral("/proc/%1/wchan").arg(process.processId()));
        QVERIFY(state.open(QIODevice::ReadOnly));
        QVERIFY2(state.readAll().contains("pipe"), "the run is not held up by its reader");
    }
    QElapsedTimer clock;
    clock.start();
    QVERIFY2(signalRunning(process, SIGTERM), process.readAllStandardError().constData());
    QVERIFY(process.waitForFinished(20000));
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(process.exitCode(), 143);
    // The sleeping reader would otherwise go on for the rest of its 30 seconds.
    stalled.kill();
    stalled.waitForFinished();
    struct stat info;
    QCOMPARE(::stat(pipe.constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
}

// The accepted side of every bound that badInputTouchesNothing() tries from the other side.
void TestBatchCommand::inputAtTheBoundsRuns_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("grid 1 x 1") << QStringList{"--grid", "1x1"};
    QTest::newRow("grid 1000 x 1000") << QStringList{"--grid", "1000x1000", "--electrons", "10"};
    // The next double above 30.2, which is 2 × (10 + 5 + 0.1), the value refused as "discs touch
    // with their contact margins".
    QTest::newRow("margins just apart") << QStringList{"--spacing", "30.200000000000003"};
    // Discs of no size still have their margins, so the bound is 2 × 0.1 = 0.2, and this is the
    // next double above it.
    QTest::newRow("points for discs") << QStringList{"--radius", "0", "--amplitude", "0", "--spacing", "0.20000000000000004"};
    QTest::newRow("amplitude equal to the radius") << QStringList{"--radius", "4", "--amplitude", "4"};
    QTest::newRow("a tick's flight as long as the box") << QStringList{"--speed", "38700"};
    QTest::newRow("the fastest surface") << QStringList{"--frequency", "1200"};
    QTest::newRow("the narrowest contact margin") << QStringList{"--margin", "0.001"};
    // The bound becomes 2 × (10 + 5 + 1) = 32, so the default margin's 30.2 would no longer do.
    QTest::newRow("the widest contact margin") << QStringList{"--margin", "1", "--spacing", "32.1"};
    QTest::newRow("one electron") << QStringList{"--electrons", "1"};
    QTest::newRow("a day") << QStringList{"--grid", "1x1", "--electrons", "1", "--time", "86400", "--every", "86400"};
    // 1e-9 × 60 rounds to 0 steps, yet the test asks for a header and at least one line of samples
    // from this run too.
    QTest::newRow("the shortest run") << QStringList{"--time", "1e-9", "--every", "1e-9"};
    QTest::newRow("1024 threads") << QStringList{"--threads", "1024"};
    // The bounds on magnitude hold for both signs, so -1e9 is accepted as a frequency. With an
    // amplitude of 0 the surface stands still, and the limit on its speed does not come into play.
    QTest::newRow("magnitude 1e9")
        << QStringList{"--grid", "1x1", "--radius", "1e8", "--amplitude", "0", "--spacing", "1e9", "--frequency", "-1e9"};
}

void TestBatchCommand::inputAtTheBoundsRuns()
{
    QFETCH(QStringList, arguments);
    QProcess process;
    process.setWorkingDirectory(folder->path());
    process.start(LORENTZ_GAS_BATCH, QStringList{"--quiet", "--output", "s.csv", "--electrons", "100", "--time", "0.1"}
                                         + arguments);
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(ownLines(process.readAllStandardError()), QString());
    QCOMPARE(process.exitCode(), 0);
    // A header and at least one sample: a run that ends with 0 but writes no data fails here.
    QVERIFY(contentsOf("s.csv").count('\n') >= 2);
}

// The headers as the README documents them: a change shows here, not only in both programs.
void TestBatchCommand::documentedHeaders()
{
    QCOMPARE(run({"--quiet", "--electrons", "10", "--time", "1", "--output", "s.csv", "--histogram", "h.csv"}), 0);
    QCOMPARE(contentsOf("s.csv").split('\n').constFirst(),
             QByteArray("time,mean,min,max,rms,centre_collisions,wall_reflections"));
    QByteArray histogramHeader = "time,lower,upper";
    // The columns run from count_0 to count_29, so another number of bins changes the header and
    // fails here.
    for (int bin = 0; bin < 30; ++bin)
        histogramHeader += ",count_" + QByteArray::number(bin);
    QCOMPARE(contentsOf("h.csv").split('\n').constFirst(), histogramHeader);
}

void TestBatchCommand::progressOnlyOnATerminal_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<bool>("progress");

    QTest::newRow("terminal") << true << false << true;
    QTest::newRow("terminal, quiet") << true << true << false;
    QTest::newRow("pipe") << false << false << false;
}

void TestBatchCommand::progressOnlyOnATerminal()
{
    QFETCH(bool, terminal);
    QFETCH(bool, quiet);
    QFETCH(bool, progress);

    QStringList arguments{"--output", "s.csv", "--electrons", "100", "--time", "3", "--threads", "1"};
    if (quiet)
        arguments.append("--quiet");
    // Both processes are made in each row but one of them is started, so that the code below can
    // work through one reference.
    ProcessOnTerminal onTerminal;
    QProcess onPipe;
    QProcess &process = terminal ? onTerminal : onPipe;
    QVERIFY2(onTerminal.isReady(), qPrintable(onTerminal.problem));
    // Forwarding keeps QProcess from collecting standard error in a pipe of its own;
    // setupChildProcess() then puts the terminal there.
    if (terminal)
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setWorkingDirectory(folder->path());
    process.start(LORENTZ_GAS_BATCH, arguments);
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 0);

    const QByteArray shown = terminal ? onTerminal.terminalText() : process.readAllStandardError();
    QVERIFY2(shown.contains("100 %") == progress, shown.constData());
    // No progress means that nothing at all is written, not even an empty line or a lone carriage
    // return.
    if (!progress)
        QCOMPARE(shown, QByteArray());
}

// At a record whose unit of model time takes many seconds the line still moves: a new line at
// least once a second.
void TestBatchCommand::progressMovesEverySecond()
{
    ProcessOnTerminal process;
    QVERIFY2(process.isReady(), qPrintable(process.problem));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setWorkingDirectory(folder->path());
    process.start(LORENTZ_GAS_BATCH, {"--output", "s.csv", "--electrons", "20000", "--steps-per-unit", "20000",
                                      "--threads", "1"});
    QVERIFY(process.waitForStarted());
    QTest::qWait(4000);
    QVERIFY(signalRunning(process, SIGINT));
    QVERIFY(process.waitForFinished());
    const QByteArray shown = process.terminalText();
    // The line is rewritten in place after a carriage return, so the pieces between the returns
    // are what was shown one after another. Equal pieces are dropped, because writing the same
    // text again is no sign of movement.
    QStringList lines = QString::fromUtf8(shown).split('\r', Qt::SkipEmptyParts);
    lines.removeDuplicates();
    QVERIFY2(lines.size() >= 4, shown.constData());
}

void TestBatchCommand::threadsGiveTheSameFiles_data()
{
    QTest::addColumn<QStringList>("record");
    QTest::addColumn<QString>("threads");

    QTest::newRow("defaults, 4 threads") << QStringList{"--time", "20"} << "4";
    QTest::newRow("24x20 at 34.5, 15 threads")
        << QStringList{"--grid", "24x20", "--spacing", "34.5", "--electrons", "10000", "--time", "10"} << "15";
    // 3001 electrons over 3 threads leave one over, so the shares cannot be equal and a mistake at
    // their borders would show in the files.
    QTest::newRow("equal phases, 3 threads")
        << QStringList{"--phases", "equal", "--electrons", "3001", "--time", "10", "--every", "0.5"} << "3";
    QTest::newRow("more threads than shares of the centres")
        << QStringList{"--grid", "10x10", "--electrons", "3000", "--time", "12"} << "32";
}

void TestBatchCommand::threadsGiveTheSameFiles()
{
    QFETCH(QStringList, record);
    QFETCH(QString, threads);

    const QStringList files{"--output", "s.csv", "--histogram", "h.csv", "--threads"};
    // The list of files ends with "--threads", so the number has to come right after it. Both runs
    // write to the same names, which is why the first results are read before the second run.
    QCOMPARE(run(record + files + QStringList{"1"}), 0);
    const QByteArray samples = contentsOf("s.csv");
    const QByteArray histograms = contentsOf("h.csv");
    QCOMPARE(run(record + files + QStringList{threads}), 0);

    // Two empty results would compare equal too, so there have to be enough lines for the
    // comparison to mean something.
    QVERIFY(samples.count('\n') > 10);
    QCOMPARE(contentsOf("s.csv"), samples);
    QCOMPARE(contentsOf("h.csv"), histograms);
}

namespace {

// The threads the batch command runs a second into a long run: the process' tasks. The
// command may run under another, taskset say.
int tasksOfRun(const QString &folder, const QStringList &before, const QStringList &options)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    const QStringList run = QStringList{"--quiet", "--electrons", "100000", "--time", "1000", "--output", "s.csv"}
        + options;
    // taskset replaces itself with the command it is given, so the process id still belongs to the
    // batch program and its tasks are the ones counted.
    if (before.isEmpty())
        process.start(LORENTZ_GAS_BATCH, run);
    else
        process.start(before.first(), before.mid(1) + QStringList{LORENTZ_GAS_BATCH} + run);
    if (!process.waitForStarted())
        return -1;
    QTest::qWait(1000);
    // Linux keeps one folder for each thread of a process here, the first thread included.
    const int tasks = QDir(QStringLiteral("/proc/%1/task").arg(process.processId()))
                          .entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    if (!signalRunning(process, SIGTERM))
        return -1;
    process.waitForFinished();
    // The code 143 confirms that the run was still going when it was counted. The -1 in the other
    // cases cannot be taken for a number of threads.
    return process.exitCode() == 143 ? tasks : -1;
}

// taskset on the first cpus of this process's own CPUs.
QStringList tasksetOn(int cpus)
{
    // The list is made from this process's own mask, since a fixed "0" could name a CPU it may not
    // use. It comes out shorter if the mask has fewer CPUs than asked for, so callers check that
    // first.
    cpu_set_t mine;
    sched_getaffinity(0, sizeof mine, &mine);
    QStringList list;
    for (int cpu = 0; cpu < CPU_SETSIZE && list.size() < cpus; ++cpu)
        if (CPU_ISSET(cpu, &mine))
            list.append(QString::number(cpu));
    return {"taskset", "--cpu-list", list.join(',')};
}

} // namespace

// The threads of the step are the process' own threads beyond the first: three more for four.
// By default as many as the CPUs the process may use: one under taskset -c 0.
void TestBatchCommand::threadsReachTheModel()
{
    // The run with one thread is the measure for the others. Threads that the program has for
    // other purposes are in each count and drop out of the differences.
    const int oneThread = tasksOfRun(folder->path(), {}, {"--threads", "1"});
    QVERIFY(oneThread >= 1);
    QCOMPARE(tasksOfRun(folder->path(), {}, {"--threads", "4"}) - oneThread, 3);
    QCOMPARE(tasksOfRun(folder->path(), tasksetOn(1), {}), oneThread);
    if (availableCpus() >= 2)
        QCOMPARE(tasksOfRun(folder->path(), tasksetOn(2), {}), oneThread + 1);
}

// The default margin is the page's, bit for bit; another one changes the run.
void TestBatchCommand::contactMarginChangesOnlyWhatItIsAskedTo()
{
    const QStringList record{"--electrons", "500", "--time", "10", "--spacing", "34.5", "--output", "s.csv"};
    QCOMPARE(run(record), 0);
    const QByteArray samples = contentsOf("s.csv");
    QCOMPARE(run(record + QStringList{"--margin", "0.1"}), 0);
    QCOMPARE(contentsOf("s.csv"), samples);
    // Shows that the option reaches the model at all; if it were ignored, the comparison with 0.1
    // above would pass just the same.
    QCOMPARE(run(record + QStringList{"--margin", "0.01"}), 0);
    QVERIFY(contentsOf("s.csv") != samples);
}

// A regular file under /dev (a RAM disk of /dev/shm) is replaced whole like any other: a
// refused run and one ended by a signal leave it as it was, a finished run puts a new file in
// its place.
void TestBatchCommand::regularFilesAnywhereAreReplacedWhole()
{
    if (!QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        QSKIP("no /dev/shm to write into");
    QTemporaryDir shared(QStringLiteral("/dev/shm/lorentz-test-XXXXXX"));
    QVERIFY(shared.isValid());
    const QString path = shared.filePath("o.csv");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an earlier run\n");
    // The contents must be in the file before the snapshot, otherwise the late write would look
    // like a change made by the program.
    old.close();
    const QStringList before = snapshot(shared.path());

    // An interval of 0 is refused, so this run covers the case in which the program stops before
    // it does any work.
    QCOMPARE(run({"--output", path, "--every", "0"}), 2);
    QCOMPARE(snapshot(shared.path()), before);

    QProcess process;
    process.start(LORENTZ_GAS_BATCH, {"--quiet", "--force", "--electrons", "20000", "--steps-per-unit", "20000",
                                      "--every", "0.001", "--output", path});
    QVERIFY(process.waitForStarted());
    QTest::qWait(1500);
    QVERIFY(signalRunning(process, SIGINT));
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 130);
    QCOMPARE(snapshot(shared.path()), before);

    QCOMPARE(run({"--quiet", "--electrons", "10", "--time", "1", "--output", path}), 0);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith("time,mean,"));
    // Hidden names are listed too, so the new file has to be alone: a temporary one left beside it
    // fails here.
    QCOMPARE(QDir(shared.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"o.csv"});
}

// Standard output closed: the samples have nowhere to go, which is an error, and no other
// file takes descriptor 1 and with it what belongs on standard output.
void TestBatchCommand::closedStandardOutputIsAnError_data()
{
    QTest::addColumn<QString>("options");
    QTest::newRow("samples alone") << "";
    QTest::newRow("samples and histograms") << "--histogram h.csv";
    QTest::newRow("help") << "--help";
}

void TestBatchCommand::closedStandardOutputIsAnError()
{
    QFETCH(QString, options);
    const QStringList before = snapshot(folder->path());
    // The shell closes descriptor 1 with ">&-" and exec puts the program in its place, so it
    // starts with no standard output at all. The next file it opens could then get that number.
    QCOMPARE(runScript(QStringLiteral("exec \"$0\" --quiet --electrons 10 --time 1 %1 >&-").arg(options)), 1);
    QCOMPARE(ownLines(standardError).count('\n'), 1);
    QVERIFY2(ownLines(standardError).contains(QStringLiteral("стандартный вывод")), standardError.constData());
    QCOMPARE(snapshot(folder->path()), before);
    // With its samples in a file the run needs no standard output.
    QCOMPARE(runScript("exec \"$0\" --quiet --electrons 10 --time 1 --output s.csv --histogram h.csv >&-"), 0);
    QVERIFY(contentsOf("s.csv").startsWith("time,mean,"));
    // The first line has to be the histograms' own header, which it would not be if the file had
    // become standard output and other text had gone into it.
    QVERIFY(contentsOf("h.csv").startsWith("time,lower,"));
}

// On a file system that the histograms no longer fit into, the samples' file, which would
// fit, is not put in place either: both old files stay.
void TestBatchCommand::outputsAreCommittedTogether()
{
    // With pages of 4096 bytes the filler takes 10 of the 16 pages and the two old files one each,
    // which leaves 4 pages, 16384 bytes, for the new files.
    const QString script = QStringLiteral(
        "mount -t tmpfs -o size=64k lorentz full || exit 99\n"
        "echo old samples > full/s.csv\n"
        "echo old histograms > full/h.csv\n"
        "head -c 40000 /dev/zero > full/filler 2>/dev/null\n"
        "'%1' --quiet --electrons 1000 --time 100 --output full/s.csv --histogram full/h.csv 2> error.txt\n"
        "echo $? > code.txt\n"
        "ls -a full > entries.txt\n"
        "cat full/s.csv full/h.csv > kept\n").arg(LORENTZ_GAS_BATCH);
    QVERIFY(QDir(folder->path()).mkdir("full"));
    QProcess process;
    process.setWorkingDirectory(folder->path());
    process.start("unshare", {"--user", "--map-root-user", "--mount", "sh", "-c", script});
    QVERIFY(process.waitForFinished(120000));
    if (process.exitCode() != 0 || !QFile::exists(folder->filePath("code.txt")))
        QSKIP("no mount namespace of our own here (unshare)");
    QCOMPARE(contentsOf("code.txt"), QByteArray("1\n"));
    QVERIFY2(ownLines(contentsOf("error.txt")).contains(QStringLiteral("на диске нет места")), contentsOf("error.txt").constData());
    QCOMPARE(contentsOf("kept"), QByteArray("old samples\nold histograms\n"));
    QCOMPARE(contentsOf("entries.txt"), QByteArray(".\n..\nfiller\nh.csv\ns.csv\n"));
}

// A name that is not UTF-8 is the file's name all the same, byte for byte, in the file
// system and in the messages.
void TestBatchCommand::namesKeepTheirBytes()
{
    // The byte 0xE9, \351 in octal, is no valid UTF-8 where it stands. An argument passed as a
    // QString would be encoded again on its way, so the shell's printf makes the name.
    QCOMPARE(runScript("exec \"$0\" --quiet --electrons 10 --time 1 --output \"$(printf 'r\\351sultat.csv')\""), 0);
    QCOMPARE(ownLines(standardError), QString());
    // The path is put together from bytes and given to stat() directly, for the same reason: a
    // QString could change the byte.
    const QByteArray name = QFile::encodeName(folder->path()) + "/r\xe9sultat.csv";
    struct stat info;
    QCOMPARE(::stat(name.constData(), &info), 0);
    QCOMPARE(runScript("exec \"$0\" --quiet --electrons 10 --time 1 --output \"$(printf 'missing/\\351.csv')\""), 2);
    // The bytes around the name are the UTF-8 forms of « and ». The text is searched as bytes,
    // because decoding it would replace the very byte that is looked for.
    QVERIFY2(standardError.contains("\xc2\xab" "missing/\xe9.csv\xc2\xbb"), standardError.constData());
}

// Two outputs to the same device each reach it: /dev/null takes both, a terminal shows both.
void TestBatchCommand::devicesAreNeverOneFile()
{
    QProcess process;
    process.setStandardOutputFile("/dev/null");
    // The samples go to standard output, which is the same device as the histograms' file. The
    // rule against two outputs in one file must not refuse this pair, since neither overwrites the
    // other.
    process.start(LORENTZ_GAS_BATCH, {"--quiet", "--electrons", "10", "--time", "1", "--histogram", "/dev/null"});
    QVERIFY(process.waitForFinished());
    QCOMPARE(ownLines(process.readAllStandardError()), QString());
    QCOMPARE(process.exitCode(), 0);
}

// The limits a shell or a batch system sets on the process: each ends the run with one
// Russian line and the old files as they were, or refuses it before any work.
void TestBatchCommand::limitsOfTheProcess_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("line");
    // Going past this limit brings the signal SIGXFSZ, which by default ends the process. The row
    // expects an ordinary error with code 1 instead.
    QTest::newRow("file size") << "ulimit -f 1" << "--time 100 --every 0.01" << 1
                               << "--output: не удалось записать «old.csv»: файл слишком велик";
    // The limit is in units of 1024 bytes, so about 4 bytes are left for each of 100 million
    // electrons. That can be worked out in advance, hence the code 2 of refused input.
    QTest::newRow("memory, electrons beyond it") << "ulimit -v 400000" << "--electrons 100000000" << 2
                                                 << "(больше не поместится в память)";
    // The electrons fit the limit; 15 threads' stacks, on any machine, take what they leave.
    QTest::newRow("memory, exhausted") << "ulimit -v 400000" << "--electrons 6000000 --threads 15" << 1
                                       << "не хватило памяти; файлы не записаны, прежние не изменены";
    // About 1 GB of address space shared by 1024 threads is 1 MB for each, less than the stack a
    // thread commonly reserves on Linux. Some of the threads cannot start, and the run has to end
    // with one line.
    QTest::newRow("threads") << "ulimit -v 1000000" << "--threads 1024" << 1
                             << "не удалось запустить поток; файлы не записаны, прежние не изменены";
}

void TestBatchCommand::limitsOfTheProcess()
{
    QFETCH(QString, limit);
    QFETCH(QString, options);
    QFETCH(int, code);
    QFETCH(QString, line);
    const QStringList before = snapshot(folder->path());
    // The "&&" keeps the program from running without the limit if the shell refuses to set it.
    // The row's options come after "--time 0.1", so a row can give a longer time.
    const int exitCode = runScript(QStringLiteral("%1 && exec \"$0\" --quiet --time 0.1 --output old.csv %2").arg(limit, options));
    // Looked at before the exit code, because a sanitized build fails here for reasons of its own.
    if (limit.contains("-v") && standardError.contains("Sanitizer"))
        QSKIP("the sanitizers need more address space than the limit leaves");
    QCOMPARE(exitCode, code);
    const QString error = ownLines(standardError);
    QCOMPARE(error.count('\n'), 1);
    QVERIFY2(error.contains(line), qPrintable(error));
    QCOMPARE(snapshot(folder->path()), before);
}

// Each model option alone, off its default, gives other samples than the defaults: none is
// lost on the way to the model (a record that differs from the page's only in the speed is
// not the page's record).
void TestBatchCommand::eachModelOptionChangesTheSamples_data()
{
    QTest::addColumn<QStringList>("option");
    QTest::newRow("grid") << QStringList{"--grid", "6x5"};
    // Many of the values are close to the defaults, a speed of 101 against 100 or 61 steps against
    // 60, so even a small change has to reach the samples.
    QTest::newRow("spacing") << QStringList{"--spacing", "49.5"};
    QTest::newRow("radius") << QStringList{"--radius", "11"};
    QTest::newRow("amplitude") << QStringList{"--amplitude", "4"};
    QTest::newRow("frequency") << QStringList{"--frequency", "2.5"};
    QTest::newRow("speed") << QStringList{"--speed", "101"};
    QTest::newRow("electrons") << QStringList{"--electrons", "501"};
    QTest::newRow("phases") << QStringList{"--phases", "equal"};
    QTest::newRow("kick") << QStringList{"--kick", "wall"};
    QTest::newRow("seed") << QStringList{"--seed", "1"};
    QTest::newRow("steps per unit") << QStringList{"--steps-per-unit", "61"};
}

void TestBatchCommand::eachModelOptionChangesTheSamples()
{
    QFETCH(QStringList, option);
    const QStringList run3{"--quiet", "--time", "3", "--output", "s.csv"};
    QCOMPARE(run(run3), 0);
    const QByteArray defaults = contentsOf("s.csv");
    QCOMPARE(run(run3 + option), 0);
    const QList<QByteArray> lines = contentsOf("s.csv").split('\n');
    const QList<QByteArray> defaultLines = defaults.split('\n');
    // The number of lines must agree before they are compared in pairs. It does so with 61 steps
    // per unit too, as samples are due by model time and not by a count of steps.
    QCOMPARE(lines.size(), defaultLines.size());
    // Every row after the first step differs, the mean speed included.
    for (int k = 1; k + 1 < lines.size(); ++k)
        QVERIFY2(lines[k].split(',').value(1) != defaultLines[k].split(',').value(1), lines[k].constData());
}

// The run makes round(time × steps per unit) steps, the last one too where the time is not a
// whole number of steps, and takes each sample once: the last one where it falls on the end.
void TestBatchCommand::samplesAtTheirTimes_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<double>>("times");
    const double step = 1.0 / 60.0;
    // 0.045 × 60 = 2.7 rounds to 3 steps. The samples are the first step's and the last one's,
    // since the end comes before the next interval is over.
    QTest::newRow("time of 2.7 steps") << QStringList{"--time", "0.045"} << QList<double>{step, 3 * step};
    QTest::newRow("time of 2.4 steps") << QStringList{"--time", "0.04"} << QList<double>{step, 2 * step};
    // The time is 61 steps. The second sample is due one unit after the first, at step 61, which
    // is also the end, and it must appear once, not twice.
    QTest::newRow("last sample due at the end") << QStringList{"--time", "1.0166666666666666", "--every", "1"}
                                                << QList<double>{step, 61 * step};
    // 0.01 × 60 = 0.6 rounds to a single step, which is first and last at once and gives one line.
    QTest::newRow("one step") << QStringList{"--time", "0.01"} << QList<double>{step};
}

void TestBatchCommand::samplesAtTheirTimes()
{
    QFETCH(QStringList, options);
    QFETCH(QList<double>, times);
    QCOMPARE(run(QStringList{"--quiet", "--electrons", "10", "--output", "s.csv"} + options), 0);
    QList<QByteArray> lines = contentsOf("s.csv").split('\n');
    lines.removeFirst();
    lines.removeAll(QByteArray());
    // The sizes are compared first, since the loop below takes one line for each expected time.
    QCOMPARE(lines.size(), times.size());
    for (int k = 0; k < times.size(); ++k)
        QVERIFY2(std::fabs(lines[k].split(',')[0].toDouble() - times[k]) < 1e-12, lines[k].constData());
}

// Two threads share the step's work: each of the process' threads that does more than wait
// gets a good part of the processor's time.
void TestBatchCommand::threadsShareTheWork()
{
    QProcess process;
    process.setWorkingDirectory(folder->path());
    process.start(LORENTZ_GAS_BATCH, {"--quiet", "--electrons", "100000", "--time", "1000", "--threads", "2",
                                      "--output", "s.csv"});
    QVERIFY(process.waitForStarted());
    QTest::qWait(3000);
    QList<double> busy;  // seconds of processor time of each thread
    const QString tasks = QStringLiteral("/proc/%1/task").arg(process.processId());
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks + '/' + task + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The thread's name stands in parentheses and may contain spaces, so the line is cut after
        // the ")". The rest begins with a space, which makes the item at index n field n + 2 of
        // the whole line: 12 and 13 are fields 14 and 15, the user and system time in clock ticks.
        const QList<QByteArray> fields = stat.readAll().split(')').value(1).split(' ');
        busy.append((fields.value(12).toDouble() + fields.value(13).toDouble()) / double(sysconf(_SC_CLK_TCK)));
    }
    QVERIFY(signalRunning(process, SIGTERM));
    QVERIFY(process.waitForFinished());
    // Sorted with the busiest first. A thread that only waits falls to the end, so the first two
    // are those that do the work.
    std::sort(busy.begin(), busy.end(), std::greater<double>());
    // A quarter of the busiest thread's time is a loose bound that allows for a loaded machine,
    // but a second thread that merely waits stays far below it.
    QVERIFY2(busy.size() >= 2 && busy[1] > 0.25 * busy[0], qPrintable(QString::number(busy.value(0)) + " "
                                                                        + QString::number(busy.value(1))));
}

void TestBatchCommand::plotPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");  // what a file of the kind begins with

    QTest::newRow("PNG") << "p.png" << QByteArray("\x89PNG\r\n");
    QTest::newRow("SVG") << "p.svg" << QByteArray("<?xml");
    // The capital letters check that the kind is recognised whatever the case of the ending.
    QTest::newRow("PDF") << "p.PDF" << QByteArray("%PDF-");
}

void TestBatchCommand::plotPicture()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, start);

    const QStringList record{"--electrons", "300", "--time", "5", "--threads", "1"};
    // This run draws nothing and gives the samples with which those of the run with a picture are
    // compared at the end.
    QCOMPARE(run(record + QStringList{"--output", "without.csv"}), 0);
    QCOMPARE(run(record + QStringList{"--output", "with.csv", "--plot", name}), 0);
    QCOMPARE(ownLines(standardError), QString());  // not even of the missing runtime folder

    const QByteArray picture = contentsOf(name);
    QVERIFY(picture.startsWith(start));
    if (name.endsWith(".png"))
        QCOMPARE(QImage::fromData(picture).size(), QSize(1280, 400));
    // Drawing the plots changes nothing in the samples.
    QCOMPARE(contentsOf("with.csv"), contentsOf("without.csv"));
}

// The estimates' lines add pixels of their own colours and change nothing in the samples.
void TestBatchCommand::theoryOnThePicture()
{
    const QStringList record{"--electrons", "300", "--time", "5", "--threads", "1"};
    QCOMPARE(run(record + QStringList{"--output", "without.csv", "--plot", "without.png"}), 0);
    QCOMPARE(run(record + QStringList{"--output", "with.csv", "--plot", "with.png", "--theory"}), 0);
    QCOMPARE(contentsOf("with.csv"), contentsOf("without.csv"));
    const QImage without = QImage::fromData(contentsOf("without.png"));
    const QImage with = QImage::fromData(contentsOf("with.png"));
    // The loop reads both pictures at the same places, so they must be of one size.
    QCOMPARE(with.size(), without.size());
    int differing = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x)
            differing += with.pixel(x, y) != without.pixel(x, y);
    }
    // Out of 1280 × 400 = 512000 pixels, 500 are about one in a thousand: more than a few stray
    // dots, and less than long lines should add.
    QVERIFY2(differing > 500, qPrintable(QString::number(differing)));
}

// The picture shows the samples of the CSV: fewer samples, another picture.
void TestBatchCommand::pictureFollowsEvery()
{
    const QStringList record{"--electrons", "300", "--time", "20", "--threads", "1"};
    QStringList pictures;
    // Over a time of 20 these intervals fit 80, 20 and 2 whole times, so the three pictures rest
    // on clearly different numbers of samples.
    for (const QString every : {"0.25", "1", "7"}) {
        QCOMPARE(run(record + QStringList{"--every", every, "--plot", "p" + every + ".png"}), 0);
        pictures.append(QString::fromLatin1(contentsOf("p" + every + ".png").toHex()));
    }
    QVERIFY(pictures[0] != pictures[1]);
    QVERIFY(pictures[1] != pictures[2]);
    QVERIFY(pictures[0] != pictures[2]);
}

// A line at time 0 and after each step: the steps' times summed, a straight flight between
// events at the speed of the line, and the samples the same as without the trace.
void TestBatchCommand::traceOfOneElectron()
{
    const QStringList record{"--electrons", "500", "--time", "5", "--threads", "3", "--output"};
    QCOMPARE(run(record + QStringList{"without.csv"}), 0);
    // 499 is the last of the 500 electrons, counted from 0, so with 3 threads the trace has to
    // reach the far end of the electrons.
    QCOMPARE(run(record + QStringList{"with.csv", "--trace", "499", "t.csv"}), 0);
    QCOMPARE(contentsOf("with.csv"), contentsOf("without.csv"));

    const QList<QByteArray> lines = contentsOf("t.csv").split('\n');
    QCOMPARE(lines.first(), QByteArray("time,x,y,vx,vy,speed"));
    // 5 units at 60 steps make 300 steps, and with the line at time 0 that is 301.
    QCOMPARE(lines.size(), 1 + 301 + 1);  // the header, the lines, nothing after the last "\n"
    QCOMPARE(lines.last(), QByteArray());
    double time = 0.0;
    int speedChanges = 0;
    QList<QByteArray> before = lines[1].split(',');
    QCOMPARE(before.first(), QByteArray("0"));
    // Before the first step the electron has the default speed of 100, as no disc has changed it
    // yet.
    QVERIFY(std::abs(before.last().toDouble() - 100.0) < 1e-12);
    for (int i = 2; i < lines.size() - 1; ++i) {
        const QList<QByteArray> now = lines[i].split(',');
        QCOMPARE(now.size(), 6);
        time = time + 1.0 / 60.0;
        // QCOMPARE lets doubles differ by about one part in 1e12, so the comparison does not
        // depend on the last bit of the sum.
        QCOMPARE(now[0].toDouble(), time);
        QCOMPARE(now[5].toDouble(), std::hypot(now[3].toDouble(), now[4].toDouble()));
        const double moved = std::hypot(now[1].toDouble() - before[1].toDouble(),
                                        now[2].toDouble() - before[2].toDouble());
        // A straight flight covers the speed times 1/60, and a bounce within the step bends the
        // path and brings its ends closer together. Where the speed changes, the larger of the two
        // sets the bound; the 1e-9 is for rounding. A position that jumped across the box would
        // break it.
        QVERIFY(moved <= std::max(now[5].toDouble(), before[5].toDouble()) / 60.0 + 1e-9);
        speedChanges += now[5] != before[5] ? 1 : 0;
        before = now;
    }
    // Without a change of speed the electron would have met no moving surface, and the checks
    // above would have covered little more than plain flight.
    QVERIFY(speedChanges > 0);
}

// Whatever the machine's locale, the axes write thousands as "1 000" with a no-break space.
void TestBatchCommand::pictureNumbersReadTheRussianWay()
{
    QProcess process;
    process.setWorkingDirectory(folder->path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks LANG, so the program starts under the "C" locale, with an English one named
    // behind it. Neither writes numbers in the way that is expected here.
    environment.insert("LC_ALL", "C");
    environment.insert("LANG", "en_US.UTF-8");
    process.setProcessEnvironment(environment);
    process.start(LORENTZ_GAS_BATCH, {"--electrons", "10000", "--time", "2", "--threads", "2", "--quiet",
                                      "--output", "s.csv", "--plot", "p.svg"});
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 0);
    const QByteArray picture = contentsOf("p.svg");
    const QString text = QString::fromUtf8(picture);
    // 10000 electrons bring labels above 999 onto an axis, and at least one must have groups of
    // three digits after no-break spaces.
    QVERIFY(text.contains(QRegularExpression(QStringLiteral(">\\d{1,3}(\u00a0\\d{3})+</text>"))));
    // The second pattern matches "1000", "1,000" and "1.000" alike. It would also match a label
    // with three decimals such as "0.250", so the axes must not use those either.
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral(">\\d{1,3}([,.]?\\d{3})+</text>"))));
}

// Provides the core application that QProcess and qWait() rely on for their events, and needs no
// display.
QTEST_GUILESS_MAIN(TestBatchCommand)
#include "tst_batchcommand.moc"
