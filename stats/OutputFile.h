#ifndef OUTPUTFILE_H
#define OUTPUTFILE_H

#include <QFile>
#include <QIODevice>
#include <QString>
#include <memory>

class QSaveFile;

// A file written whole or not at all, written through this device. A new file, or an existing
// regular one, is written into a temporary file beside it, which takes its place only once
// every byte has been written and flushed; a failure leaves the old file as it was. A file
// that is not regular (a device, a pipe, a terminal, anything under /dev or /proc) cannot be
// replaced and is written directly; so is standard output, the path "-". Errors are in
// Russian.
class OutputFile : public QIODevice
{
public:
    explicit OutputFile(const QString &path);
    // A file not committed is abandoned: the temporary file is removed.
    ~OutputFile() override;

    bool openForWriting();
    // Flushes and checks every write so far; false where one failed.
    bool flush();
    // flush(), then puts the file in place; false where any of it failed.
    bool commit();
    // errorString(): the reason of the last failure, in Russian.
    const QString &path() const { return m_path; }

    // The path "-" and anything under /dev or /proc, or an existing file that is not regular.
    static bool isWrittenDirectly(const QString &path);
    // Whether two paths name one file, through links or not; "-" is standard output.
    static bool sameFile(const QString &a, const QString &b);
    // The system's error text of a file device in Russian, where it or the error's code is a
    // common one.
    static QString russianError(const QString &systemText, int code = 0);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    // code: errno just after the failure, 0 where unknown.
    bool fail(int code);

    QString m_path;
    std::unique_ptr<QSaveFile> m_replacement;
    QFile m_direct;
    QFileDevice *m_file = nullptr;  // the one of the two that is written
    int m_writeError = 0;           // errno of the first write that failed
};

#endif // OUTPUTFILE_H
