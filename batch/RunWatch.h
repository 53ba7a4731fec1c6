#ifndef RUNWATCH_H
#define RUNWATCH_H

#include <QByteArray>
#include <QtGlobal>
#include <atomic>
#include <thread>

class ProgressLine;

// Threads of the batch command's own that watch its run. The signals that end a run,
// SIGINT, SIGTERM, SIGHUP and SIGQUIT, are blocked in every thread (blockSignals() comes
// before any other thread starts) and this one waits for them: at one, whatever the others
// are doing (a long step, a write into a pipe whose reader has stalled, the open of a named
// pipe without a reader), it removes every temporary file and the private runtime folder,
// says so in one line and ends the process with 128 + the signal's number. A second thread
// redraws the progress line a few times a second.
class RunWatch
{
public:
    static void blockSignals();
    // The exit code of a run ended by the signal.
    static int exitCode(int signal) { return 128 + signal; }

    RunWatch();
    ~RunWatch();

    // A folder to remove on a signal; empty for none.
    void setRuntimeFolder(const QByteArray &path);
    // The line to redraw, nullptr for none; and the steps it shows.
    void follow(ProgressLine *progress);
    void setStepsDone(qint64 steps) { m_stepsDone.store(steps); }
    // Stops redrawing the line; the signals are watched on.
    void stopFollowing() { follow(nullptr); }

private:
    void watch();
    void draw();
    [[noreturn]] void endBy(int signal);

    std::atomic<ProgressLine *> m_progress{nullptr};
    std::atomic<bool> m_drawing{false};  // whether the thread is drawing the line now
    std::atomic<qint64> m_stepsDone{0};
    std::atomic<bool> m_stopping{false};
    QByteArray m_runtimeFolder;
    std::thread m_watcher;
    std::thread m_drawer;
};

#endif // RUNWATCH_H
