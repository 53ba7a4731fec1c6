#ifndef WORKERPOOL_H
#define WORKERPOOL_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Threads that wait for one task after another and run a part of it each. The calling thread
// runs part 0 itself, so a pool of n parts starts n - 1 threads, which live as long as it.
// Between tasks that follow each other closely the threads wait awake for a short while, as
// waking a sleeping thread costs tens of microseconds; then they sleep.
class WorkerPool
{
public:
    explicit WorkerPool(int parts);  // parts >= 1
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    int partCount() const { return int(m_threads.size()) + 1; }
    // Calls task(part) once for every part from 0 to partCount() - 1, at the same time, and
    // returns when every call has returned. Not to be called from two threads at once.
    void run(const std::function<void(int)> &task);

private:
    void work(int part);
    void waitForRound(std::uint64_t done);
    void waitForWorkers();

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;      // a new task or the end
    std::condition_variable m_finished;  // the last worker's part of a task is done
    const std::function<void(int)> *m_task = nullptr;
    std::atomic<std::uint64_t> m_round{0};  // counts the tasks handed out
    std::atomic<int> m_busy{0};             // workers still running the current task
    std::atomic<bool> m_stopping{false};
};

#endif // WORKERPOOL_H
