// Prints the state hashes of the model's pinned runs, one line each: "<run> <steps> <hash>".
// Built with the model alone, natively and for WebAssembly; the tests compare every line
// with state-hashes.txt. Arguments name the runs to make; none makes all but the soak.

#include <cstdio>
#include <string>
#include <vector>

#include "LorentzGas.h"
#include "PinnedState.h"

namespace {

void make(const PinnedRun &run)
{
    LorentzGas gas(run.setUps.front());
    for (size_t k = 1; k < run.setUps.size(); ++k)
        gas.setParams(run.setUps[k]);
    int steps = 0;
    for (int printed : run.pinnedSteps) {
        for (; steps < printed; ++steps)
            gas.advance(LorentzGas::Tick);
        std::printf("%s %d %016llx\n", run.name.c_str(), steps, static_cast<unsigned long long>(stateHash(gas)));
    }
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> chosen(argv + 1, argv + argc);
    for (const PinnedRun &run : pinnedRuns()) {
        bool wanted = chosen.empty() ? !run.isSoak() : false;
        for (const std::string &name : chosen)
            wanted = wanted || name == run.name;
        if (wanted)
            make(run);
    }
    return 0;
}
