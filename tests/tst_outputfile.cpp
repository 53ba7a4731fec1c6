/*
 * Tests that an output file is put in place whole or the earlier one stays as it was, that devices
 * and pipes are written directly, and that system errors come out in Russian. Before a test or
 * data row runs, init() makes a new temporary folder in which old.csv holds Old, and tests compare
 * contents and folder entries with that state. Failed writes to disk are produced by FileSizeLimit
 * in an inner block, so that the limit is lifted before the results are checked. The last test
 * meets the same failure through SampleCsv::saveSamples().
 */
#include <QtTest>

#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "OutputFile.h"
#include "SampleCsv.h"
#include "SampleHistory.h"

namespace {

// Gives an empty array when the file cannot be opened, so a missing file looks like an empty one;
// the comparisons below expect contents that are not empty.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check here returns from this helper alone: the failure is recorded, but the caller goes
// on. The data reach the disk when the QFile closes at the end of the scope.
void writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), qint64(contents.size()));
}

// Files may grow to 4 KB only while it lives; a write beyond fails with EFBIG, as on a full disk.
class FileSizeLimit
{
public:
    FileSizeLimit()
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // By default SIGXFSZ ends the process; ignored, it lets the write return with EFBIG
        // instead.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_old;
        // Just the soft limit goes down. With the hard limit kept, the destructor may raise it
        // again without privileges.
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the handler, so no write can meet the small limit while the
        // signal is deadly again.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old;
    void (*m_oldHandler)(int);
};

const QByteArray Old = "an earlier run\n";
// Far above the 4096 bytes of FileSizeLimit, and more than one 64 KB pipe buffer of Linux holds.
const QByteArray Large(100000, 'x');

}

// QtTest runs the private slots as tests, and a slot with a _data partner once for each row that
// the partner adds.
class TestOutputFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void writesAWholeFile();
    void failedWriteLeavesTheOldFile();
    void fullDeviceIsReported();
    void pipeIsWrittenDirectly();
    void installNamesTheFileItStoppedAt();
    void writtenDirectly_data();
    void writtenDirectly();
    void sameFile_data();
    void sameFile();
    void systemErrorsInRussian_data();
    void systemErrorsInRussian();
    void pageSaveOfAFullDisk();

private:
    // Hidden entries are included so that a temporary file left behind shows up whatever its name.
    // QDir sorts by name, which the expected lists rely on.
    QStringList folderEntries() const { return QDir(folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    // Held by pointer so that init() can replace it; the folder replaced is deleted with its
    // files.
    std::unique_ptr<QTemporaryDir> folder;
};

void TestOutputFile::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    writeFile(folder->filePath("old.csv"), Old);
}

void TestOutputFile::writesAWholeFile()
{
    OutputFile file(folder->filePath("old.csv"));
    QVERIFY(file.openForWriting());
    file.write(Large);
    QVERIFY(file.commit());
    QCOMPARE(contentsOf(folder->filePath("old.csv")), Large);
    // A temporary file still lying beside the target would be a second entry.
    QCOMPARE(folderEntries(), QStringList{"old.csv"});
}

// The write fails in the buffer, which only commit() flushes; QSaveFile alone would then put
// the cut file in place and report success.
void TestOutputFile::failedWriteLeavesTheOldFile()
{
    bool committed = true;
    QString error;
    {
        // Declared before the file, so the limit outlives it and also covers whatever the file's
        // destructor does. The error text is copied out because the file ends with this block.
        const FileSizeLimit limit;
        OutputFile file(folder->filePath("old.csv"));
        QVERIFY(file.openForWriting());
        // With a limit of 4096 bytes, the last 904 of these 5000 cannot be written.
        file.write(Large.left(5000));
        committed = file.commit();
        error = file.errorString();
    }
    QVERIFY(!committed);
    QCOMPARE(error, QStringLiteral("файл слишком велик"));
    QCOMPARE(contentsOf(folder->filePath("old.csv")), Old);
    QCOMPARE(folderEntries(), QStringList{"old.csv"});
}

void TestOutputFile::fullDeviceIsReported()
{
    // Linux lets /dev/full be opened but fails writes to it with ENOSPC, so opening must succeed
    // and commit() must report the error.
    OutputFile file("/dev/full");
    QVERIFY(file.openForWriting());
    file.write("time\n");
    QVERIFY(!file.commit());
    QCOMPARE(file.errorString(), QStringLiteral("на диске нет места"));
}

void TestOutputFile::pipeIsWrittenDirectly()
{
    const QString pipe = folder->filePath("pipe");
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QProcess reader;
    // The reader comes first because opening a pipe for writing blocks until something opens it
    // for reading.
    reader.start("cat", {pipe});
    QVERIFY(reader.waitForStarted());
    OutputFile file(pipe);
    QVERIFY(file.openForWriting());
    // Nothing takes cat's output before waitForFinished(), so it waits in pipe buffers. Two of 64
    // KB hold 131072 bytes, enough for these 100000; much larger data could leave both processes
    // waiting.
    file.write(Large);
    QVERIFY(file.commit());
    // cat ends when the writing end is closed. The file object is still alive here, so commit()
    // itself must have closed it.
    QVERIFY(reader.waitForFinished());
    QCOMPARE(reader.readAllStandardOutput(), Large);
    // The name must still be the pipe, not a regular file renamed over it.
    QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
}

// Two finished files put in place together: where the second's name has become a folder
// with something in it, the first is in place, the second named with its error, and its
// temporary file gone.
void TestOutputFile::installNamesTheFileItStoppedAt()
{
    OutputFile first(folder->filePath("first.csv"));
    OutputFile second(folder->filePath("second.csv"));
    for (OutputFile *file : {&first, &second}) {
        QVERIFY(file->openForWriting());
        QCOMPARE(file->write(Old), qint64(Old.size()));
        QVERIFY(file->finish());
    }
    // Made after finish(), so that opening and writing meet a free name and the obstacle appears
    // just before installation.
    QVERIFY(QDir(folder->path()).mkpath("second.csv/inside"));
    OutputFile *failed = nullptr;
    QVERIFY(!OutputFile::installAll({&first, &second}, &failed));
    QCOMPARE(failed, &second);
    QVERIFY(!second.errorString().isEmpty());
    QCOMPARE(contentsOf(folder->filePath("first.csv")), Old);
    // Here second.csv is the folder. Both objects are still alive, so the temporary file must have
    // been removed by installAll(), not by a destructor.
    QCOMPARE(folderEntries(), QStringList({"first.csv", "old.csv", "second.csv"}));
}

void TestOutputFile::writtenDirectly_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("direct");
    QTest::newRow("standard output") << "-" << true;
    // This name and /proc/self/fd/1 lead to the test's own output, which may be redirected to a
    // regular file; the answer must be true even then.
    QTest::newRow("/dev/stdout") << "/dev/stdout" << true;
    QTest::newRow("a device") << "/dev/null" << true;
    QTest::newRow("under /proc") << "/proc/self/fd/1" << true;
    QTest::newRow("an existing file") << "old.csv" << false;
    QTest::newRow("a new file") << "new.csv" << false;
}

void TestOutputFile::writtenDirectly()
{
    QFETCH(QString, path);
    QFETCH(bool, direct);
    // Other names are placed in the test folder, where init() has made old.csv but not new.csv.
    const QString full = path.startsWith('/') || path == "-" ? path : folder->filePath(path);
    QCOMPARE(OutputFile::isWrittenDirectly(full), direct);
}

void TestOutputFile::sameFile_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");
    QTest::newRow("one name") << "old.csv" << "old.csv" << true;
    QTest::newRow("through the folder") << "old.csv" << "./sub/../old.csv" << true;
    QTest::newRow("a symbolic link") << "link.csv" << "old.csv" << true;
    QTest::newRow("a hard link") << "hard.csv" << "old.csv" << true;
    // Neither name leads to an existing file, so the answer has to come from where the link
    // points.
    QTest::newRow("a link to a file still to be made") << "dangling.csv" << "new.csv" << true;
    QTest::newRow("a new file by two names") << "new.csv" << "sub/../new.csv" << true;
    QTest::newRow("two files") << "old.csv" << "new.csv" << false;
    QTest::newRow("two new files") << "a.csv" << "b.csv" << false;
}

void TestOutputFile::sameFile()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    // The rows that go through "sub/.." need this folder to exist for the system to resolve them.
    // init() gives each row a new folder, so these names are free again.
    QVERIFY(QDir(folder->path()).mkdir("sub"));
    // A relative target is resolved from the link's own folder, so the current directory does not
    // matter.
    QVERIFY(QFile::link("old.csv", folder->filePath("link.csv")));
    QVERIFY(QFile::link("new.csv", folder->filePath("dangling.csv")));
    QCOMPARE(::link(QFile::encodeName(folder->filePath("old.csv")).constData(),
                    QFile::encodeName(folder->filePath("hard.csv")).constData()),
             0);
    // Asked in both orders, since the answer must not depend on which name comes first.
    QCOMPARE(OutputFile::sameFile(folder->filePath(first), folder->filePath(second)), same);
    QCOMPARE(OutputFile::sameFile(folder->filePath(second), folder->filePath(first)), same);
}

void TestOutputFile::systemErrorsInRussian_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("ENOSPC") << ENOSPC << "на диске нет места";
    QTest::newRow("EACCES") << EACCES << "нет прав на запись";
    QTest::newRow("ENOENT") << ENOENT << "нет такого файла или папки";
    QTest::newRow("EROFS") << EROFS << "файловая система только для чтения";
    QTest::newRow("unknown") << 0 << "запись не удалась";
}

void TestOutputFile::systemErrorsInRussian()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    // russianError() takes the system's message, not its number. Code 0 selects a text that
    // matches no listed error and must give the general message.
    QCOMPARE(OutputFile::russianError(code ? qt_error_string(code) : QStringLiteral("Unknown error")), text);
}

// The page's "Сохранить данные…" goes through the same file.
void TestOutputFile::pageSaveOfAFullDisk()
{
    SampleHistory history;
    for (int k = 0; k < 2000; ++k)
        history.append(SampleRow{k + 1.0, 100.0, 50.0, 150.0, 110.0, quint64(k), quint64(2 * k)});
    QString error;
    bool saved = true;
    {
        const FileSizeLimit limit;
        // 2000 rows cannot fit into 4096 bytes, so this save has to fail.
        saved = SampleCsv::saveSamples(folder->filePath("old.csv"), history, &error);
    }
    QVERIFY(!saved);
    QCOMPARE(error, QStringLiteral("файл слишком велик"));
    QCOMPARE(contentsOf(folder->filePath("old.csv")), Old);
    // The same call succeeds once the limit is lifted, which shows that the limit caused the
    // failure and that a failed save does not hinder the next.
    QVERIFY(SampleCsv::saveSamples(folder->filePath("old.csv"), history, &error));
    // One line besides the 2000 rows.
    QCOMPARE(contentsOf(folder->filePath("old.csv")).count('\n'), 2001);
}

// Runs on QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestOutputFile)
#include "tst_outputfile.moc"
