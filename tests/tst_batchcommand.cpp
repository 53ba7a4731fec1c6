#include <QtTest>

#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// The files of a folder with their sizes, times and contents.
QStringList snapshot(const QString &folder)
{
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
    entries.sort();
    return entries;
}

// The command with its standard error on a new pseudo-terminal.
class ProcessOnTerminal : public QProcess
{
public:
    ProcessOnTerminal()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            slave = ::open(ptsname(master), O_RDWR | O_NOCTTY);
    }
    ~ProcessOnTerminal() override
    {
        ::close(slave);
        ::close(master);
    }
    bool isReady() const { return slave >= 0; }
    // What the command wrote to the terminal; call after it has finished.
    QByteArray terminalText() const
    {
        QByteArray text;
        char buffer[4096];
        fcntl(master, F_SETFL, O_NONBLOCK);
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
            text.append(buffer, int(n));
        return text;
    }

protected:
    void setupChildProcess() override { ::dup2(slave, STDERR_FILENO); }

private:
    int master = -1;
    int slave = -1;
};

}

// lorentz-gas-batch run as a user runs it.
class TestBatchCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void badInputTouchesNothing_data();
    void badInputTouchesNothing();
    void progressOnlyOnATerminal_data();
    void progressOnlyOnATerminal();
    void threadsGiveTheSameFiles_data();
    void threadsGiveTheSameFiles();
    void plotPicture_data();
    void plotPicture();
    void theoryOnThePicture();

private:
    // Runs the command in the folder; its exit code.
    int run(const QStringList &arguments);
    QByteArray contentsOf(const QString &name) const;

    std::unique_ptr<QTemporaryDir> folder;
};

void TestBatchCommand::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    QFile old(folder->filePath("old.csv"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an earlier run\n");
}

int TestBatchCommand::run(const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder->path());
    process.start(LORENTZ_GAS_BATCH, arguments);
    if (!process.waitForFinished(60000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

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
    QTest::newRow("discs touch") << QStringList{"--spacing", "30"} << "--spacing";
    QTest::newRow("discs overlap")
        << QStringList{"--radius", "20", "--amplitude", "10", "--spacing", "59.9"} << "--spacing";
    QTest::newRow("negative radius") << QStringList{"--radius", "-1", "--amplitude", "0"} << "--radius";
    QTest::newRow("negative amplitude") << QStringList{"--amplitude", "-0.5"} << "--amplitude";
    QTest::newRow("amplitude above radius") << QStringList{"--radius", "4", "--amplitude", "4.5"} << "--amplitude";
    QTest::newRow("speed 0") << QStringList{"--speed", "0"} << "--speed";
    QTest::newRow("negative speed") << QStringList{"--speed", "-100"} << "--speed";
    QTest::newRow("speed whose square overflows") << QStringList{"--speed", "1e200"} << "--speed";
    QTest::newRow("no electrons") << QStringList{"--electrons", "0"} << "--electrons";
    QTest::newRow("electrons beyond memory") << QStringList{"--electrons", "4294967296"} << "--electrons";
    QTest::newRow("electrons not whole") << QStringList{"--electrons", "10.5"} << "--electrons";
    QTest::newRow("time 0") << QStringList{"--time", "0"} << "--time";
    QTest::newRow("negative time") << QStringList{"--time", "-5"} << "--time";
    QTest::newRow("interval 0") << QStringList{"--every", "0"} << "--every";
    QTest::newRow("negative interval") << QStringList{"--every", "-1"} << "--every";
    QTest::newRow("unknown phases") << QStringList{"--phases", "random"} << "--phases";
    QTest::newRow("no threads") << QStringList{"--threads", "0"} << "--threads";
    QTest::newRow("negative seed") << QStringList{"--seed", "-1"} << "--seed";
    QTest::newRow("seed beyond 32 bits") << QStringList{"--seed", "4294967296"} << "--seed";
    QTest::newRow("no steps per unit") << QStringList{"--steps-per-unit", "0"} << "--steps-per-unit";
    QTest::newRow("steps per unit not whole") << QStringList{"--steps-per-unit", "60.5"} << "--steps-per-unit";
    QTest::newRow("unknown kick") << QStringList{"--kick", "elastic"} << "--kick";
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
    QTest::newRow("two outputs in one file")
        << QStringList{"--output", "s.csv", "--histogram", "./s.csv"} << "--histogram";
    QTest::newRow("later outputs fine, an earlier one not")
        << QStringList{"--histogram", "h.csv", "--plot", "p.svg", "--output", "missing/s.csv"} << "--output";
}

void TestBatchCommand::badInputTouchesNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, option);

    // The bad option among good ones that write into the same folder.
    const QStringList all = QStringList{"--output", "old.csv", "--electrons", "10", "--time", "1"} + arguments;
    const QStringList before = snapshot(folder->path());
    QProcess process;
    process.setWorkingDirectory(folder->path());
    process.start(LORENTZ_GAS_BATCH, all);
    QVERIFY(process.waitForFinished());

    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 2);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    const QString error = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(error.count('\n'), 1);
    QVERIFY2(error.endsWith('\n'), qPrintable(error));
    QVERIFY2(error.contains(option + ':'), qPrintable(error));
    QCOMPARE(snapshot(folder->path()), before);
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
    ProcessOnTerminal onTerminal;
    QProcess onPipe;
    QProcess &process = terminal ? onTerminal : onPipe;
    QVERIFY(onTerminal.isReady());
    if (terminal)
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setWorkingDirectory(folder->path());
    process.start(LORENTZ_GAS_BATCH, arguments);
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 0);

    const QByteArray shown = terminal ? onTerminal.terminalText() : process.readAllStandardError();
    QVERIFY2(shown.contains("100 %") == progress, shown.constData());
    if (!progress)
        QCOMPARE(shown, QByteArray());
}

void TestBatchCommand::threadsGiveTheSameFiles_data()
{
    QTest::addColumn<QStringList>("record");
    QTest::addColumn<QString>("threads");

    QTest::newRow("defaults, 4 threads") << QStringList{"--time", "20"} << "4";
    QTest::newRow("24x20 at 34.5, 15 threads")
        << QStringList{"--grid", "24x20", "--spacing", "34.5", "--electrons", "10000", "--time", "10"} << "15";
    QTest::newRow("equal phases, 3 threads")
        << QStringList{"--phases", "equal", "--electrons", "3001", "--time", "10", "--every", "0.5"} << "3";
}

void TestBatchCommand::threadsGiveTheSameFiles()
{
    QFETCH(QStringList, record);
    QFETCH(QString, threads);

    const QStringList files{"--output", "s.csv", "--histogram", "h.csv", "--threads"};
    QCOMPARE(run(record + files + QStringList{"1"}), 0);
    const QByteArray samples = contentsOf("s.csv");
    const QByteArray histograms = contentsOf("h.csv");
    QCOMPARE(run(record + files + QStringList{threads}), 0);

    QVERIFY(samples.count('\n') > 10);
    QCOMPARE(contentsOf("s.csv"), samples);
    QCOMPARE(contentsOf("h.csv"), histograms);
}

void TestBatchCommand::plotPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");  // what a file of the kind begins with

    QTest::newRow("PNG") << "p.png" << QByteArray("\x89PNG\r\n");
    QTest::newRow("SVG") << "p.svg" << QByteArray("<?xml");
    QTest::newRow("PDF") << "p.PDF" << QByteArray("%PDF-");
}

void TestBatchCommand::plotPicture()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, start);

    const QStringList record{"--electrons", "300", "--time", "5", "--threads", "1"};
    QCOMPARE(run(record + QStringList{"--output", "without.csv"}), 0);
    QCOMPARE(run(record + QStringList{"--output", "with.csv", "--plot", name}), 0);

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
    QCOMPARE(with.size(), without.size());
    int differing = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x)
            differing += with.pixel(x, y) != without.pixel(x, y);
    }
    QVERIFY2(differing > 500, qPrintable(QString::number(differing)));
}

QTEST_GUILESS_MAIN(TestBatchCommand)
#include "tst_batchcommand.moc"
