#include "WorkerPool.h"

#include <chrono>

namespace {

constexpr std::chrono::microseconds AwakeWait{500};
constexpr int PausesBetweenYields = 64;

// Tells the processor that this is a wait loop: a core shared by two threads then leaves
// nearly all of itself to the other one.
inline void pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Polls the condition for at most AwakeWait, giving the core to any other thread that waits
// for it now and then; whether the condition came true.
template <typename Condition>
bool pollFor(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + AwakeWait;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        for (int k = 0; k < PausesBetweenYields && !condition(); ++k)
            pause();
        std::this_thread::yield();
    }
    return true;
}

} // namespace

// A thread that cannot be started ends the threads started before it.
WorkerPool::WorkerPool(int parts)
{
    try {
        for (int part = 1; part < parts; ++part)
            m_threads.emplace_back([this, part] { work(part); });
    } catch (...) {
        stop();
        throw;
    }
}

WorkerPool::~WorkerPool()
{
    stop();
}

void WorkerPool::stop()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

void WorkerPool::run(const std::function<void(int)> &task)
{
    m_task = &task;
    m_open = true;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_round.fetch_add(1);
    }
    m_wake.notify_all();
    task(0);
    // A thread either counts itself in before this, and is waited for, or finds the task
    // closed and leaves it alone.
    m_open = false;
    waitForHelpers();
}

void WorkerPool::waitForHelpers()
{
    const auto left = [this] { return m_inside.load() == 0; };
    if (pollFor(left))
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_finished.wait(lock, left);
}

void WorkerPool::waitForRound(std::uint64_t done)
{
    const auto ready = [this, done] { return m_stopping.load() || m_round.load() != done; };
    if (pollFor(ready))
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait(lock, ready);
}

void WorkerPool::work(int part)
{
    std::uint64_t done = 0;
    for (;;) {
        waitForRound(done);
        if (m_stopping.load())
            return;
        done = m_round.load();
        m_inside.fetch_add(1);
        if (m_open.load() && m_round.load() == done)
            (*m_task)(part);
        if (m_inside.fetch_sub(1) == 1) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_finished.notify_one();
        }
    }
}
