// Replot of the speed-spread plot and the memory its logs hold after a long run:
// one sample per unit of model time, as the panel logs them, the plot at its start
// view (time 0 to 100), zoomed out to the whole run or panned to its end. Runs under a
// virtual X server.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <malloc.h>

#include "ExposedWindow.h"
#include "SampleRow.h"
#include "Simulation.h"
#include "SpeedDistributionPlot.h"

namespace {

// Bytes allocated from the heap, large blocks (mapped apart from it) included.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Appends `count` samples as a run of that many units of model time gives them, as the panel
// does: the band, the mean and the rms speed.
void logRun(SpeedDistributionPlot &plot, int count)
{
    double t = Simulation::Tick;
    for (int i = 0; i < count; ++i) {
        const double spread = 5.0 * std::sqrt(t);
        const double mean = 100.0 + 0.5 * std::sqrt(t);
        const double rms = std::sqrt(mean * mean + spread * spread / 4.0);
        plot.append(SampleRow{t, mean, std::max(0.0, mean - spread), mean + 2.0 * spread, rms, 0, 0});
        for (int step = 0; step < 60; ++step)
            t += Simulation::Tick;
    }
}

enum View { StartView, ZoomedOut, PannedToEnd };
const char *const viewNames[] = {"start view", "zoomed out to every sample", "panned to the end"};

// The time axis as the user leaves it: the start view (0 to 100), zoomed out to the whole
// run, or the start view's width panned to the latest samples.
void setView(SpeedDistributionPlot &plot, int view, int samples)
{
    const double end = 1.0 + double(samples);
    if (view == ZoomedOut)
        plot.setAxisScale(QwtPlot::xBottom, 0.0, end);
    else if (view == PannedToEnd)
        plot.setAxisScale(QwtPlot::xBottom, end - 100.0, end);
}

// args: samples, view.
void BM_SpreadPlotReplot(benchmark::State &state)
{
    const size_t heapBefore = heapInUse();
    SpeedDistributionPlot plot;
    plot.resize(900, 260);
    plot.show();
    if (!waitForExposed(plot)) {
        state.SkipWithError("the plot's window was never exposed");
        return;
    }
    const size_t heapEmpty = heapInUse();
    const int samples = int(state.range(0));
    logRun(plot, samples);
    const double logBytes = double(heapInUse() - heapEmpty);
    state.counters["log_MB"] = logBytes / 1e6;
    state.counters["plot_and_log_MB"] = double(heapInUse() - heapBefore) / 1e6;
    // Packed, the three logs (band, mean, rms speed) take about 17 bytes a sample.
    constexpr double MostLogBytesPerSample = 20.0;
    if (samples > 0 && logBytes / samples > MostLogBytesPerSample) {
        state.SkipWithError("the logs take more than 20 bytes a sample");
        return;
    }
    setView(plot, int(state.range(1)), samples);
    state.SetLabel(viewNames[state.range(1)]);

    for (auto _ : state) {
        plot.replot();
        QCoreApplication::processEvents();  // delivers the canvas' repaint
    }
}
BENCHMARK(BM_SpreadPlotReplot)
    ->ArgNames({"samples", "view"})
    ->Args({0, StartView})->Args({100000, StartView})->Args({1000000, StartView})
    ->Args({100000, ZoomedOut})->Args({1000000, ZoomedOut})
    ->Args({100000, PannedToEnd})->Args({1000000, PannedToEnd})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
