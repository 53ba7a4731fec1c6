#include "OutputFile.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "FileName.h"

namespace {

// The output files whose temporary files exist, and whether a signal has abandoned them.
std::mutex pendingLock;
std::vector<OutputFile *> pending;
bool abandoned = false;

bool isStandardOutput(const QString &path)
{
    return path == QLatin1String("-");
}

bool statOf(const QString &path, struct stat *info)
{
    if (isStandardOutput(path))
        return ::fstat(STDOUT_FILENO, info) == 0;
    return ::stat(FileName::toBytes(path).constData(), info) == 0;
}

std::string folderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path with its folder made canonical; as it is where the folder does not exist.
std::string withCanonicalFolder(const std::string &path)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::canonical(folderOf(path), error);
    if (error)
        return path;
    return (folder / baseOf(path)).string();
}

// The paths a name leads through, its symbolic links followed one by one, each with its
// folder made canonical; the last is the file itself, which need not exist.
std::vector<std::string> linkChain(const std::string &path)
{
    std::vector<std::string> chain{withCanonicalFolder(path)};
    struct stat info;
    for (int links = 0; links < 40 && ::lstat(chain.back().c_str(), &info) == 0 && S_ISLNK(info.st_mode); ++links) {
        std::error_code error;
        const std::string next = std::filesystem::read_symlink(chain.back(), error).string();
        if (error || next.empty())
            break;
        chain.push_back(withCanonicalFolder(next[0] == '/' ? next : folderOf(chain.back()) + '/' + next));
    }
    return chain;
}

// A name reached through a descriptor's link (/dev/stdout, /dev/fd/N, /proc/self/fd/N) is
// that descriptor's file, which a new file cannot replace.
bool throughDescriptor(const std::vector<std::string> &chain)
{
    return std::any_of(chain.begin(), chain.end(), [](const std::string &path) { return path.rfind("/proc/", 0) == 0; });
}

mode_t newFileMode()
{
    static const mode_t mode = [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mode_t(0666 & ~mask);
    }();
    return mode;
}

bool isDevice(const struct stat &info)
{
    return S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode);
}

}

OutputFile::OutputFile(const QString &path)
    : m_path(path)
{
}

OutputFile::~OutputFile()
{
    removeTemporary();
    if (m_descriptor >= 0 && m_descriptor != STDOUT_FILENO && !m_finished)
        ::close(m_descriptor);
}

bool OutputFile::isWrittenDirectly(const QString &path)
{
    if (isStandardOutput(path))
        return true;
    struct stat info;
    if (statOf(path, &info) && !S_ISREG(info.st_mode))
        return true;
    return throughDescriptor(linkChain(FileName::toBytes(path).toStdString()));
}

bool OutputFile::sameFile(const QString &a, const QString &b)
{
    struct stat first;
    struct stat second;
    const bool firstExists = statOf(a, &first);
    const bool secondExists = statOf(b, &second);
    if ((firstExists && isDevice(first)) || (secondExists && isDevice(second)))
        return false;
    if (firstExists && secondExists)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    if (firstExists != secondExists || isStandardOutput(a) || isStandardOutput(b))
        return false;
    // Files still to be made: the same name in the same folder, however the folder is reached.
    return linkChain(FileName::toBytes(a).toStdString()).back() == linkChain(FileName::toBytes(b).toStdString()).back();
}

bool OutputFile::openForWriting()
{
    if (isWrittenDirectly(m_path)) {
        m_descriptor = isStandardOutput(m_path)
                           ? STDOUT_FILENO
                           : ::open(FileName::toBytes(m_path).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (m_descriptor < 0)
            return fail(errno);
    } else if (!openTemporary()) {
        return false;
    }
    if (!m_file.open(m_descriptor, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return fail(errno);
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

// The temporary file has a short name of its own, so that a target's name of any length
// that the folder allows fits; it gets the target's permissions, or a new file's.
bool OutputFile::openTemporary()
{
    m_target = linkChain(FileName::toBytes(m_path).toStdString()).back();
    struct stat info;
    const mode_t mode = ::stat(m_target.c_str(), &info) == 0 ? mode_t(info.st_mode & 07777) : newFileMode();
    std::string name = folderOf(m_target) + "/.lorentz-gas-XXXXXX";
    int code = 0;
    {
        const std::lock_guard<std::mutex> lock(pendingLock);
        m_descriptor = ::mkostemp(name.data(), O_CLOEXEC);
        code = errno;
        if (m_descriptor >= 0) {
            m_temporary = name;
            pending.push_back(this);
        }
    }
    if (m_descriptor < 0)
        return fail(code);
    if (::fchmod(m_descriptor, mode) != 0)
        return fail(errno);
    return true;
}

qint64 OutputFile::readData(char *, qint64)
{
    return -1;
}

// The file's own errors lose the system's code on the way; it is taken here, at the failure.
qint64 OutputFile::writeData(const char *data, qint64 size)
{
    errno = 0;
    const qint64 written = m_file.write(data, size);
    if (written != size && m_writeError == 0)
        m_writeError = errno;
    return written;
}

// A buffered write that fails is only seen by flush().
bool OutputFile::flush()
{
    if (m_finished)
        return true;
    errno = 0;
    const bool flushed = m_file.flush();
    const int code = m_writeError ? m_writeError : errno;
    return (flushed && m_file.error() == QFileDevice::NoError) || fail(code);
}

// A file system may report a full disk only when the data go out to it, at the sync or the
// close.
bool OutputFile::finish()
{
    if (m_finished)
        return true;
    if (!flush())
        return false;
    close();
    m_file.close();
    m_finished = true;
    if (m_descriptor == STDOUT_FILENO)
        return true;
    const bool synced = m_temporary.empty() || ::fsync(m_descriptor) == 0 || errno == EINVAL;
    const int syncError = errno;
    const bool closed = ::close(m_descriptor) == 0;
    if (!synced)
        return fail(syncError);
    return closed || fail(errno);
}

bool OutputFile::commit()
{
    return finish() && installAll({this});
}

bool OutputFile::installAll(const std::vector<OutputFile *> &files, OutputFile **failed)
{
    const std::lock_guard<std::mutex> lock(pendingLock);
    if (abandoned)
        return false;
    for (OutputFile *file : files) {
        if (!file->install()) {
            if (failed)
                *failed = file;
            return false;
        }
    }
    return true;
}

// Called with the lock held.
bool OutputFile::install()
{
    if (m_temporary.empty())
        return true;
    const bool renamed = ::rename(m_temporary.c_str(), m_target.c_str()) == 0;
    const int code = errno;
    if (!renamed)
        ::unlink(m_temporary.c_str());
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
    m_temporary.clear();
    if (!renamed)
        setErrorString(russianError(code));
    return renamed;
}

void OutputFile::abandonAll()
{
    const std::lock_guard<std::mutex> lock(pendingLock);
    abandoned = true;
    for (OutputFile *file : pending)
        ::unlink(file->m_temporary.c_str());
    pending.clear();
}

void OutputFile::removeTemporary()
{
    const std::lock_guard<std::mutex> lock(pendingLock);
    if (m_temporary.empty())
        return;
    ::unlink(m_temporary.c_str());
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
    m_temporary.clear();
}

bool OutputFile::fail(int code)
{
    setErrorString(russianError(m_file.isOpen() ? m_file.errorString() : QString(), code));
    removeTemporary();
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
