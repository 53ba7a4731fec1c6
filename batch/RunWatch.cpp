#include "RunWatch.h"

#include <QString>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <ftw.h>
#include <sys/epoll.h>
#include <unistd.h>

#include "OutputFile.h"
#include "ProgressLine.h"

namespace {

constexpr long WaitIntervalNs = 100 * 1000 * 1000;
// A standard error whose reader has stalled keeps the last line, not the end.
constexpr int LastLineWaitMs = 200;

sigset_t endingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&set, signal);
    return set;
}

const char *nameOf(int signal)
{
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "SIGQUIT";
    }
}

// Whether standard error takes a line within the time: a file always, a pipe or a terminal
// where it has room.
bool errorStreamTakes(int milliseconds)
{
    const int watch = epoll_create1(EPOLL_CLOEXEC);
    if (watch < 0)
        return true;
    epoll_event wanted{};
    wanted.events = EPOLLOUT;
    bool takes = true;
    if (epoll_ctl(watch, EPOLL_CTL_ADD, STDERR_FILENO, &wanted) == 0) {
        epoll_event ready{};
        takes = epoll_wait(watch, &ready, 1, milliseconds) == 1;
    }
    ::close(watch);
    return takes;
}

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    return ::remove(path);
}

}

void RunWatch::blockSignals()
{
    const sigset_t set = endingSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

RunWatch::RunWatch()
    : m_watcher(&RunWatch::watch, this)
{
    try {
        m_drawer = std::thread(&RunWatch::draw, this);
    } catch (...) {
        m_stopping.store(true);
        m_watcher.join();
        throw;
    }
}

RunWatch::~RunWatch()
{
    m_stopping.store(true);
    m_drawer.join();
    m_watcher.join();
}

void RunWatch::setRuntimeFolder(const QByteArray &path)
{
    m_runtimeFolder = path;
}

// The line is drawn only here while it is followed; follow() waits for a drawing under way.
void RunWatch::follow(ProgressLine *progress)
{
    m_progress.store(progress);
    while (m_drawing.load())
        std::this_thread::yield();
}

void RunWatch::watch()
{
    const sigset_t set = endingSignals();
    const timespec interval{0, WaitIntervalNs};
    while (!m_stopping.load()) {
        const int signal = sigtimedwait(&set, nullptr, &interval);
        if (signal > 0)
            endBy(signal);
    }
}

// Apart from the watch: a terminal that holds its output (Ctrl-S) stops only this thread.
void RunWatch::draw()
{
    while (!m_stopping.load()) {
        std::this_thread::sleep_for(std::chrono::nanoseconds(WaitIntervalNs));
        m_drawing.store(true);
        if (ProgressLine *progress = m_progress.load())
            progress->show(m_stepsDone.load());
        m_drawing.store(false);
    }
}

void RunWatch::endBy(int signal)
{
    OutputFile::abandonAll();
    if (!m_runtimeFolder.isEmpty())
        nftw(m_runtimeFolder.constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    const bool lineOpen = m_progress.load() != nullptr;
    const QByteArray line = (lineOpen ? QByteArray("\n") : QByteArray())
                            + QStringLiteral("lorentz-gas-batch: счёт прерван сигналом %1; файлы не записаны, прежние не изменены\n")
                                  .arg(QLatin1String(nameOf(signal)))
                                  .toUtf8();
    if (errorStreamTakes(LastLineWaitMs))
        (void)!::write(STDERR_FILENO, line.constData(), size_t(line.size()));
    std::_Exit(exitCode(signal));
}
