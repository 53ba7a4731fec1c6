#include <benchmark/benchmark.h>
#include <cmath>

#include "ModelFixtures.h"

namespace {

constexpr unsigned ElectronCount = 10000;
constexpr int64_t TicksPerRun = 600;

// The page's record with another grid and spacing.
SimulationParams pageParams(int columns, int rows, double ionDistance)
{
    return ::pageParams(columns, rows, ionDistance, ElectronCount);
}

// One timer tick of the page; args: columns, rows, ionDistance in tenths, and 1 to screen
// electrons four at a time where the processor allows it, 0 one by one.
void advanceStep(benchmark::State &state)
{
    const auto columns = int(state.range(0));
    const auto rows = int(state.range(1));
    const double ionDistance = double(state.range(2)) / 10.0;
    const SimulationParams params = pageParams(columns, rows, ionDistance);
    Simulation simulation(params, nullptr);
    simulation.setVectorScreen(state.range(3) != 0);
    int64_t ticks = 0;
    for (auto _ : state) {
        // The speeds spread and grow as the gas runs, and faster electrons cross more
        // cells: every figure is taken over the first ten units of model time.
        if (++ticks % TicksPerRun == 0) {
            state.PauseTiming();
            simulation.setParams(params);
            state.ResumeTiming();
        }
        simulation.advance(Tick);
        benchmark::DoNotOptimize(simulation.electrons().data());
    }
    state.counters["per_electron"] = benchmark::Counter(double(state.iterations()) * ElectronCount,
                                                        benchmark::Counter::kIsRate
                                                            | benchmark::Counter::kInvert);
}

// The first 600 ticks of a fresh gas, once: under
// valgrind --tool=callgrind --toggle-collect='Simulation::advance(double, int)'
// the instructions counted, over 600 x 10 000, are those of one electron's step; args as above.
void advanceFirstTicks(benchmark::State &state)
{
    const SimulationParams params = pageParams(int(state.range(0)), int(state.range(1)), double(state.range(2)) / 10.0);
    for (auto _ : state) {
        state.PauseTiming();
        Simulation simulation(params, nullptr);
        simulation.setVectorScreen(state.range(3) != 0);
        state.ResumeTiming();
        for (int64_t tick = 0; tick < TicksPerRun; ++tick)
            simulation.advance(Tick);
        benchmark::DoNotOptimize(simulation.electrons().data());
    }
}

// One tick late in a run, steps 6000 to 6600 (model time 100 to 110), where the speeds have
// spread and grown and many electrons meet two events or more in one tick; args as
// advanceStep's.
void advanceStepLate(benchmark::State &state)
{
    constexpr int64_t FirstStep = 6000;
    const SimulationParams params = pageParams(int(state.range(0)), int(state.range(1)), double(state.range(2)) / 10.0);
    Simulation simulation(params, nullptr);
    simulation.setVectorScreen(state.range(3) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        simulation.setParams(params);
        for (int64_t step = 0; step < FirstStep; ++step)
            simulation.advance(Tick);
        state.ResumeTiming();
        for (int64_t step = 0; step < TicksPerRun; ++step)
            simulation.advance(Tick);
        benchmark::DoNotOptimize(simulation.electrons().data());
    }
    state.counters["per_electron"] = benchmark::Counter(double(state.iterations()) * TicksPerRun * ElectronCount,
                                                        benchmark::Counter::kIsRate
                                                            | benchmark::Counter::kInvert);
}

// The ticks counted by callgrind late in a run, apart from those that lead up to them.
[[gnu::noinline]] void countedTicks(Simulation &simulation, int64_t ticks)
{
    for (int64_t tick = 0; tick < ticks; ++tick)
        simulation.advance(Tick);
}

// Ticks 6000 to 6600 once, for counting the step's instructions late in a run: under
// valgrind --tool=callgrind --toggle-collect='*countedTicks*' the count over 600 x 10 000 is
// one electron's step there; args as advanceStep's.
void advanceLateTicks(benchmark::State &state)
{
    constexpr int64_t FirstTick = 6000;
    const SimulationParams params = pageParams(int(state.range(0)), int(state.range(1)), double(state.range(2)) / 10.0);
    for (auto _ : state) {
        state.PauseTiming();
        Simulation simulation(params, nullptr);
        simulation.setVectorScreen(state.range(3) != 0);
        for (int64_t tick = 0; tick < FirstTick; ++tick)
            simulation.advance(Tick);
        state.ResumeTiming();
        countedTicks(simulation, TicksPerRun);
        benchmark::DoNotOptimize(simulation.electrons().data());
    }
}

// The largest grid at the narrowest margins with electrons that cross it in a step: the batch
// record --grid 1000x1000 --spacing 30.2000001 --speed 1e9 --steps-per-unit 33113
// --electrons 10, about a thousand events an electron a step. One step a call.
void advanceFastestRecord(benchmark::State &state)
{
    SimulationParams params = ::pageParams(1000, 1000, 30.2000001, 10);
    params.electronSpeed = 1e9;
    const double step = 1.0 / 33113.0;
    Simulation simulation(params, nullptr);
    for (auto _ : state) {
        simulation.advance(step);
        benchmark::DoNotOptimize(simulation.electrons().data());
    }
    state.counters["per_event"] = benchmark::Counter(double(simulation.centreCollisions() + simulation.wallReflections()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A large gas at the start-up record split over threads; args: threads, units of model time
// per run, steps per call of advance() (1 as the page makes them, 60 as a batch run between
// samples). Each iteration is one run from a fresh set-up, timed by the clock on the wall.
void advanceManyElectrons(benchmark::State &state)
{
    constexpr unsigned ManyElectrons = 100000;
    const auto threads = int(state.range(0));
    const auto ticks = state.range(1) * 60;
    const auto stepsAtOnce = int(state.range(2));
    SimulationParams params = pageParams(12, 10, 64.5);
    params.electronCount = ManyElectrons;
    Simulation simulation(params, nullptr);
    simulation.setThreadCount(threads);
    for (auto _ : state) {
        state.PauseTiming();
        simulation.setParams(params);
        state.ResumeTiming();
        for (int64_t tick = 0; tick < ticks; tick += stepsAtOnce)
            simulation.advance(Tick, stepsAtOnce);
        benchmark::DoNotOptimize(simulation.electrons().data());
    }
    state.counters["per_step"] = benchmark::Counter(double(state.iterations()) * double(ticks),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The set-up that a move of the spacing slider runs on the largest grid.
void setUp(benchmark::State &state)
{
    const SimulationParams params = pageParams(24, 20, 34.5);
    Simulation simulation(params, nullptr);
    for (auto _ : state) {
        simulation.setParams(params);
        benchmark::DoNotOptimize(simulation.electrons().data());
    }
}

// The page's grids at its smallest and largest spacing, and the start-up grid and spacing;
// each with the screen four electrons at a time and one by one.
void pageGrids(benchmark::internal::Benchmark *benchmark)
{
    const SimulationParams page = PageSettings::startUpRecord();
    benchmark->ArgNames({"columns", "rows", "distance_x10", "vector"});
    for (const PageSettings::Grid &grid : PageSettings::grids()) {
        for (const int slider : {0, PageSettings::SpacingSteps}) {
            for (const int vector : {1, 0})
                benchmark->Args({grid.columns, grid.rows, std::llround(10.0 * PageSettings::spacingAt(slider, page)),
                                 vector});
        }
    }
    for (const int vector : {1, 0})
        benchmark->Args({page.ionColumns, page.ionRows, std::llround(10.0 * page.ionDistance), vector});
}

// The start-up grid at the smallest, the start-up and the largest spacing, both ways.
void screenWays(benchmark::internal::Benchmark *benchmark)
{
    const SimulationParams page = PageSettings::startUpRecord();
    benchmark->ArgNames({"columns", "rows", "distance_x10", "vector"});
    for (const double spacing : {PageSettings::spacingAt(0, page), page.ionDistance,
                                 PageSettings::spacingAt(PageSettings::SpacingSteps, page)}) {
        for (const int vector : {1, 0})
            benchmark->Args({page.ionColumns, page.ionRows, std::llround(10.0 * spacing), vector});
    }
}

} // namespace

BENCHMARK(advanceStep)->Apply(pageGrids)->Unit(benchmark::kMicrosecond);
BENCHMARK(advanceFirstTicks)->Apply(pageGrids)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(advanceStepLate)
    ->Apply(screenWays)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(advanceLateTicks)
    ->ArgNames({"columns", "rows", "distance_x10", "vector"})
    ->Args({12, 10, 345, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(advanceFastestRecord)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(advanceManyElectrons)
    ->ArgNames({"threads", "time", "at_once"})
    ->Args({1, 10, 1})
    ->Args({15, 10, 1})
    ->Args({1, 10, 60})
    ->Args({15, 10, 60})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(setUp)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
