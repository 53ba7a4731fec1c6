#ifndef VIEWERTHREADS_H
#define VIEWERTHREADS_H

#include <cstddef>
#include <memory>

class WorkerPool;

// How many threads the viewer lets the model and the CPU's picture use.
namespace ViewerThreads {

// Threads for the model in a tick that moves `electrons` electrons `steps` steps: the
// threads meet once a call, so they pay only where a tick has much to do.
int forModelTick(std::size_t electrons, int steps);

// Threads that share out the CPU's picture: the calling one and a second where the process
// has two cores, leaving the others to the software renderer's threads; none on one core.
std::unique_ptr<WorkerPool> forPicture();

} // namespace ViewerThreads

#endif // VIEWERTHREADS_H
