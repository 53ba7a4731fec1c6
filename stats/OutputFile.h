#ifndef OUTPUTFILE_H
#define OUTPUTFILE_H

#include <QFile>
#include <QIODevice>
#include <QString>
#include <string>
#include <vector>

// A file written whole or not at all, written through this device. A new file, or an existing
// regular one wherever it lives, is written into a temporary file in its folder, which takes
// its place only once every byte has been written and flushed to the disk; a failure leaves
// the old file as it was. A file that is not regular (a device, a pipe, a terminal) cannot be
// replaced and is written directly; so is standard output, the path "-". A symbolic link
// stays and its file is replaced. Names go to the system with their bytes (FileName). Errors
// are in Russian.
class OutputFile : public QIODevice
{
public:
    explicit OutputFile(const QString &path);
    // A file not put in place is abandoned: the temporary file is removed.
    ~OutputFile() override;

    bool openForWriting();
    // Flushes and checks every write so far; false where one failed.
    bool flush();
    // flush(), then the file written out to the disk and closed, not yet in place.
    bool finish();
    // finish(), then puts the file in place; false where any of it failed.
    bool commit();
    // errorString(): the reason of the last failure, in Russian.
    const QString &path() const { return m_path; }

    // Puts finished files in place together: all of them, or, where abandonAll() has run
    // first, none. False where one could not be put in place: that file, with its error, in
    // *failed (nullptr after abandonAll()).
    static bool installAll(const std::vector<OutputFile *> &files, OutputFile **failed = nullptr);
    // Removes the temporary file of every output file not yet in place, from any thread; no
    // file is put in place after it. For an end by a signal.
    static void abandonAll();

    // The path "-", and an existing file that is not regular.
    static bool isWrittenDirectly(const QString &path);
    // Whether two paths name one file, through links or not; "-" is standard output. Two
    // devices are one file only where they are one device node.
    static bool sameFile(const QString &a, const QString &b);
    // The system's error text of a file device in Russian, where it or the error's code is a
    // common one.
    static QString russianError(const QString &systemText, int code = 0);
    static QString russianError(int code) { return russianError(QString(), code); }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool openTemporary();
    bool install();
    void removeTemporary();
    // code: errno just after the failure, 0 where unknown.
    bool fail(int code);

    QString m_path;
    std::string m_target;     // the file to be replaced, links followed
    std::string m_temporary;  // the temporary file beside it, empty where written directly
    int m_descriptor = -1;
    QFile m_file;             // writes to m_descriptor
    bool m_finished = false;
    int m_writeError = 0;     // errno of the first write that failed
};

#endif // OUTPUTFILE_H
