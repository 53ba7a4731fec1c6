#ifndef WORKERPOOL_H
#define WORKERPOOL_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Threads that wait for one task after another and help the calling thread with it. A pool
// of n parts starts n - 1 threads, which live as long as it. Between tasks that follow each
// other closely the threads wait awake for a short while, as waking a sleeping thread costs
// tens of microseconds; then they sleep.
class WorkerPool
{
public:
    // parts >= 1; throws std::system_error where a thread cannot be started.
    explicit WorkerPool(int parts);
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    int partCount() const { return int(m_threads.size()) + 1; }
    // Calls task(0) on the calling thread and task(part) on each thread of the pool that comes
    // in while that call runs, part from 1 to partCount() - 1, at most once per part; returns
    // when every call has returned. A thread kept off its core by other programs may miss a
    // task, so the task shares out its work itself (blocks taken from a counter, say). Not to
    // be called from two threads at once.
    void run(const std::function<void(int)> &task);

private:
    void stop();
    void work(int part);
    void waitForRound(std::uint64_t done);
    void waitForHelpers();

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;      // a new task or the end
    std::condition_variable m_finished;  // the last helper has left the task
    const std::function<void(int)> *m_task = nullptr;
    std::atomic<std::uint64_t> m_round{0};  // counts the tasks handed out
    std::atomic<bool> m_open{false};        // whether threads may still join the current task
    std::atomic<int> m_inside{0};           // threads that have joined it and not yet left
    std::atomic<bool> m_stopping{false};
};

#endif // WORKERPOOL_H
