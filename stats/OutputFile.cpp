#include "OutputFile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool statOf(const QString &path, struct stat *info)
{
    if (path == QLatin1String("-"))
        return ::fstat(STDOUT_FILENO, info) == 0;
    return ::stat(QFile::encodeName(path).constData(), info) == 0;
}

// Where a path leads through symbolic links that point to no file yet.
QString linkedPath(const QString &path)
{
    QString target = path;
    for (int links = 0; links < 40 && QFileInfo(target).isSymLink(); ++links)
        target = QFileInfo(target).symLinkTarget();
    return target;
}

}

OutputFile::OutputFile(const QString &path)
    : m_path(path)
{
}

OutputFile::~OutputFile() = default;

bool OutputFile::isWrittenDirectly(const QString &path)
{
    if (path == QLatin1String("-"))
        return true;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (absolute.startsWith(QLatin1String("/dev/")) || absolute.startsWith(QLatin1String("/proc/")))
        return true;
    struct stat info;
    return statOf(path, &info) && !S_ISREG(info.st_mode);
}

bool OutputFile::sameFile(const QString &a, const QString &b)
{
    struct stat first;
    struct stat second;
    if (statOf(a, &first) && statOf(b, &second))
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    // A file still to be made: the same name in the same folder, however the folder is reached.
    const QFileInfo x(linkedPath(a));
    const QFileInfo y(linkedPath(b));
    const QString folderX = QFileInfo(x.absolutePath()).canonicalFilePath();
    const QString folderY = QFileInfo(y.absolutePath()).canonicalFilePath();
    return x.fileName() == y.fileName() && !folderX.isEmpty() && folderX == folderY;
}

bool OutputFile::openForWriting()
{
    if (isWrittenDirectly(m_path)) {
        m_file = &m_direct;
        m_direct.setFileName(m_path);
        const bool opened = m_path == QLatin1String("-")
                                ? m_direct.open(STDOUT_FILENO, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)
                                : m_direct.open(QIODevice::WriteOnly);
        if (!opened)
            return fail(errno);
    } else {
        m_replacement = std::make_unique<QSaveFile>(m_path);
        m_file = m_replacement.get();
        if (!m_replacement->open(QIODevice::WriteOnly))
            return fail(errno);
    }
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 OutputFile::readData(char *, qint64)
{
    return -1;
}

// The file's own errors lose the system's code on the way; it is taken here, at the failure.
qint64 OutputFile::writeData(const char *data, qint64 size)
{
    errno = 0;
    const qint64 written = m_file->write(data, size);
    if (written != size && m_writeError == 0)
        m_writeError = errno;
    return written;
}

// A buffered write that fails is only seen by flush(), and QSaveFile::commit() does not see it
// at all (QTBUG-75077): so commit() flushes and checks first.
bool OutputFile::flush()
{
    errno = 0;
    const bool flushed = m_file->flush();
    const int code = m_writeError ? m_writeError : errno;
    return (flushed && m_file->error() == QFileDevice::NoError) || fail(code);
}

bool OutputFile::commit()
{
    if (!flush())
        return false;
    close();
    if (m_replacement)
        return m_replacement->commit() || fail(errno);
    m_direct.close();
    return m_direct.error() == QFileDevice::NoError || fail(errno);
}

bool OutputFile::fail(int code)
{
    setErrorString(russianError(m_file->errorString(), code));
    if (m_replacement)
        m_replacement->cancelWriting();
    return false;
}

// Qt gives the system's text for errno; it is compared with the text of each common code.
// Where Qt has no text of the system's, the code taken at the failure tells.
QString OutputFile::russianError(const QString &systemText, int code)
{
    static const struct
    {
        int code;
        const char *text;
    } known[] = {
        {ENOSPC, "на диске нет места"},
        {EDQUOT, "превышена дисковая квота"},
        {EFBIG, "файл слишком велик"},
        {EACCES, "нет прав на запись"},
        {EPERM, "операция не разрешена"},
        {EROFS, "файловая система только для чтения"},
        {ENOENT, "нет такого файла или папки"},
        {ENOTDIR, "часть пути — не папка"},
        {EISDIR, "это папка"},
        {ENAMETOOLONG, "слишком длинное имя"},
        {ELOOP, "слишком много символических ссылок"},
        {EIO, "ошибка ввода-вывода"},
        {EPIPE, "читающая сторона канала закрыта"},
        {ENXIO, "нет такого устройства"},
        {EBUSY, "устройство занято"},
        {ETXTBSY, "файл занят"},
        {EMFILE, "слишком много открытых файлов"},
        {EBADF, "файл не открыт для записи"},
        {EINVAL, "недопустимый аргумент"},
    };
    for (const auto &entry : known) {
        if (systemText == qt_error_string(entry.code))
            return QString::fromUtf8(entry.text);
    }
    for (const auto &entry : known) {
        if (code == entry.code)
            return QString::fromUtf8(entry.text);
    }
    return QStringLiteral("запись не удалась");
}
