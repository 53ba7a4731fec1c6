#include <benchmark/benchmark.h>

#include <chrono>
#include <malloc.h>
#include <random>
#include <vector>

#include "BatchRun.h"
#include "ModelFixtures.h"
#include "SampleHistory.h"
#include "SpeedSample.h"

namespace {

// A run of the record with the page's steps and a sample a unit of model time.
BatchOptions runOptions(const SimulationParams &params, double time, int threads)
{
    BatchOptions options{};
    options.params = params;
    options.time = time;
    options.every = 1.0;
    options.stepsPerUnit = BatchRun::pageStepsPerUnit();
    options.threads = threads;
    return options;
}

// The batch command's run at its defaults with 100 000 electrons for 100 units of model time,
// samples included; arg: threads. One iteration is one whole run, timed by the wall clock.
void batchRun(benchmark::State &state)
{
    const BatchOptions options =
        runOptions(pageParams(12, 10, 64.5, 100000), 100.0, int(state.range(0)));
    quint64 samples = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BatchRun run(options);
        state.ResumeTiming();
        run.run([&samples](const SpeedSample &) { ++samples; });
    }
    state.counters["samples"] = double(samples) / double(state.iterations());
}

// Seconds on the wall clock of one run of 20 units of model time, set-up apart.
double runSeconds(const SimulationParams &params, int threads)
{
    BatchRun run(runOptions(params, 20.0, threads));
    const auto start = std::chrono::steady_clock::now();
    run.run([](const SpeedSample &) {});
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same run on one thread and on four, one after the other: four must be at least twice
// as fast, or the benchmark reports an error.
void threadSpeedUp(benchmark::State &state)
{
    SimulationParams params = pageParams(12, 10, 64.5, 100000);
    double speedUp = 0.0;
    for (auto _ : state)
        speedUp = runSeconds(params, 1) / runSeconds(params, 4);
    state.counters["speed_up"] = speedUp;
    if (speedUp < 2.0)
        state.SkipWithError("four threads are less than twice as fast as one");
}

// Rows as a run makes them: the model's time summed in steps of 1/60, sixty steps a sample;
// speeds that drift and jitter in every bit, the extremes changing at most samples; counts
// that grow by a few hundred a sample.
std::vector<SampleRow> runLikeRows(size_t count)
{
    std::mt19937_64 random(1);
    std::normal_distribution<double> jitter(0.0, 1.0);
    std::vector<SampleRow> rows;
    rows.reserve(count);
    double time = 0.0;
    SampleRow row{0.0, 100.0, 100.0, 100.0, 100.0, 0, 0};
    for (size_t i = 0; i < count; ++i) {
        for (int step = 0; step < (i == 0 ? 1 : 60); ++step)
            time += Tick;
        row.time = time;
        row.mean = 100.0 + 0.2 * time + 0.3 * jitter(random);
        row.rms = row.mean * 1.01 + 0.1 * jitter(random);
        if (jitter(random) > -1.0)
            row.lowest = row.mean - 50.0 + jitter(random);
        if (jitter(random) > -1.0)
            row.highest = row.mean + 100.0 + jitter(random);
        row.centreCollisions += quint64(540.0 + 25.0 * jitter(random));
        row.wallReflections += quint64(190.0 + 15.0 * jitter(random));
        rows.push_back(row);
    }
    return rows;
}

// The page's history of samples: the memory that 10^6 samples (a run of eleven days) take.
void sampleHistory(benchmark::State &state)
{
    const std::vector<SampleRow> rows = runLikeRows(size_t(state.range(0)));
    double bytes = 0.0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        SampleHistory history;
        for (const SampleRow &row : rows)
            history.append(row);
        bytes = double(mallinfo2().uordblks - before);
        benchmark::DoNotOptimize(history.size());
    }
    state.counters["MB"] = bytes / 1.0e6;
    state.counters["bytes_per_sample"] = bytes / double(rows.size());
    // Packed, a sample takes about 27.5 bytes.
    if (bytes / double(rows.size()) > 30.0)
        state.SkipWithError("the history takes more than 30 bytes a sample");
}

} // namespace

BENCHMARK(batchRun)->ArgName("threads")->Arg(1)->Arg(8)->Arg(15)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(threadSpeedUp)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(sampleHistory)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
