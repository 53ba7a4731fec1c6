#include "ViewerThreads.h"

#include <algorithm>

#include "AvailableCpus.h"
#include "WorkerPool.h"

namespace ViewerThreads {

namespace {

// Electron steps in one tick from which the model's threads pay for their meeting.
const std::size_t leastStepsForThreads = 50000;
const int mostModelThreads = 4;
const int pictureThreads = 2;

} // namespace

int forModelTick(std::size_t electrons, int steps)
{
    return electrons * std::size_t(std::max(steps, 0)) >= leastStepsForThreads
        ? std::min(availableCpus(), mostModelThreads)
        : 1;
}

std::unique_ptr<WorkerPool> forPicture()
{
    if (availableCpus() < pictureThreads)
        return nullptr;
    return std::make_unique<WorkerPool>(pictureThreads);
}

} // namespace ViewerThreads
