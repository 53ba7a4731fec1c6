// Time of one timer tick of the demonstration page at its fastest pace, x20: twenty steps of
// the model (on its threads where the page chooses them), a sample every third tick with both
// plots replotted, and the repaint, finished with glFinish. 10 000 electrons on the start-up
// grid; with no electron followed, and with one followed, whose trail needs a call of the
// model per step. A tick must stay within 16.7 ms for 60 frames a second. Runs under a
// virtual X server with Mesa's OpenGL; LP_NUM_THREADS sets llvmpipe's rasterizer threads.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include "ApplicationSetUp.h"
#include "ExposedWindow.h"
#include "Pace.h"
#include "Presentation.h"
#include "Simulation.h"
#include "SimulationViewer.h"

namespace {

void BM_PageTickAtTwentyTimes(benchmark::State &state)
{
    const bool followed = state.range(0) != 0;
    Presentation page;
    page.findChild<QComboBox *>("cbElectronCount")->setCurrentIndex(3);
    page.findChild<QComboBox *>("cbPace")->setCurrentIndex(int(Pace::choices().size()) - 1);
    SimulationViewer *viewer = page.findChild<SimulationViewer *>("simViewer");
    page.resize(1024, 768);
    page.show();
    if (!waitForExposed(page)) {
        state.SkipWithError("the page's window was never exposed");
        return;
    }
    if (followed)
        page.findChild<QPushButton *>("btnFastest")->click();
    for (auto _ : state) {
        viewer->step();
        QCoreApplication::processEvents();
        viewer->makeCurrent();
        glFinish();
    }
    state.SetLabel(followed ? "one electron followed" : "none followed");
    state.counters["threads"] = viewer->simulation()->threadCount();
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PageTickAtTwentyTimes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    setUpApplication();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
