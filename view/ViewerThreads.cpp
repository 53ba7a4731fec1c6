#include "ViewerThreads.h"

#include <QThread>

#include <algorithm>

#ifdef __linux__
#include <sched.h>
#endif

#include "WorkerPool.h"

namespace ViewerThreads {

namespace {

// Electron steps in one tick from which the model's threads pay for their meeting.
const std::size_t leastStepsForThreads = 50000;
const int mostModelThreads = 4;
const int pictureThreads = 2;

} // namespace

int usableCores()
{
#ifdef __linux__
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0)
        return std::max(1, CPU_COUNT(&cores));
#endif
    return QThread::idealThreadCount();
}

int forModelTick(std::size_t electrons, int steps)
{
    return electrons * std::size_t(std::max(steps, 0)) >= leastStepsForThreads
        ? std::min(usableCores(), mostModelThreads)
        : 1;
}

std::unique_ptr<WorkerPool> forPicture()
{
    if (usableCores() < pictureThreads)
        return nullptr;
    return std::make_unique<WorkerPool>(pictureThreads);
}

} // namespace ViewerThreads
