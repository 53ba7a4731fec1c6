#include <benchmark/benchmark.h>

#include <malloc.h>

#include "BatchRun.h"
#include "SampleHistory.h"
#include "SpeedSample.h"

namespace {

// The batch command's run at its defaults with 100 000 electrons for 100 units of model time,
// samples included; arg: threads. One iteration is one whole run, timed by the wall clock.
void batchRun(benchmark::State &state)
{
    SimulationParams params{64.5, 12, 10, 10.0, 5.0, 3.0, 1, 100.0, 100000};
    quint64 samples = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BatchRun run(params, 100.0, 1.0, int(state.range(0)));
        state.ResumeTiming();
        run.run([&samples](const SpeedSample &) { ++samples; });
    }
    state.counters["samples"] = double(samples) / double(state.iterations());
}

// The page's history of samples: the memory that 10^6 samples (a run of eleven days) take.
void sampleHistory(benchmark::State &state)
{
    const auto count = size_t(state.range(0));
    double bytes = 0.0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        SampleHistory history;
        for (size_t i = 0; i < count; ++i)
            history.append(SampleRow{double(i), 100.0, 90.0, 110.0, 100.5, i, i});
        bytes = double(mallinfo2().uordblks - before);
        benchmark::DoNotOptimize(history.at(count - 1));
    }
    state.counters["MB"] = bytes / 1.0e6;
    state.counters["bytes_per_sample"] = bytes / double(count);
}

} // namespace

BENCHMARK(batchRun)->ArgName("threads")->Arg(1)->Arg(8)->Arg(15)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(sampleHistory)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
