// Time of one timer tick of the viewer: the model's step plus the repaint it requests,
// finished with glFinish, for each way of drawing the electrons (the last argument: one
// display-list disc each, point sprites, textured quads). Runs under a virtual X server with
// Mesa's OpenGL; LP_NUM_THREADS sets the number of llvmpipe's rasterizer threads.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

#include "ApplicationSetUp.h"
#include "AvailableCpus.h"
#include "BoxSplat.h"
#include "ExposedWindow.h"
#include "ModelFixtures.h"
#include "Pace.h"
#include "Presentation.h"
#include "Simulation.h"
#include "SimulationViewer.h"
#include "WorkerPool.h"

namespace {

// The page's largest grid at the slider's largest spacing, (4 + 2.3) * (10 + 5).
SimulationParams largestGrid(uint32_t electrons)
{
    return pageParams(24, 20, 94.5, electrons);
}

// The page's heaviest drawing: 10 000 electrons on the smallest grid at the smallest spacing,
// where each electron is about 25 pixels across in a full-screen page.
const SimulationParams heaviest = pageParams(6, 5, 34.5, 10000);
// The viewer's size in the page, full screen at 1280 x 1024.
const QSize fullScreenViewer(844, 631);

const SimulationParams startUp = PageSettings::startUpRecord();

using Drawing = ElectronDrawing;

const Drawing drawings[] = {Drawing::Discs, Drawing::PointSprites, Drawing::TexturedQuads,
                            Drawing::Image, Drawing::CopiedImage};
const char *const drawingNames[] = {"discs", "point sprites", "textured quads", "image",
                                    "copied image"};

class CountingViewer : public SimulationViewer
{
public:
    int frames = 0;

protected:
    void paintGL() override
    {
        SimulationViewer::paintGL();
        ++frames;
    }
};

// One tick as the running page has it: step() advances the model and schedules a
// repaint, which the event loop then delivers.
void measureTicks(benchmark::State &state, const SimulationParams &params, bool stepModel,
                  int drawing, const QSize &size = QSize(1200, 900))
{
    Simulation simulation(params, nullptr);
    CountingViewer viewer;
    viewer.setSimulation(&simulation);
    viewer.setElectronDrawing(drawings[drawing]);
    viewer.resize(size);
    viewer.show();
    if (!waitForExposed(viewer)) {
        state.SkipWithError("the viewer's window was never exposed");
        return;
    }
    viewer.frames = 0;
    for (auto _ : state) {
        if (stepModel)
            viewer.step();
        else
            viewer.update();
        QCoreApplication::processEvents();
        viewer.makeCurrent();
        glFinish();
    }
    if (viewer.electronDrawing() != drawings[drawing]) {
        state.SkipWithError("the context does not offer this way of drawing");
        return;
    }
    state.SetLabel(drawingNames[drawing]);
    state.counters["frames/tick"] =
        benchmark::Counter(double(viewer.frames) / double(state.iterations()));
    state.counters["electrons"] = double(params.electronCount);
}

void BM_TickLargestGrid(benchmark::State &state)
{
    measureTicks(state, largestGrid(uint32_t(state.range(0))), true, int(state.range(1)));
}
BENCHMARK(BM_TickLargestGrid)
    ->ArgsProduct({{10, 100, 1000, 10000}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The repaint alone, to tell the drawing's share of a tick from the model's.
void BM_RepaintLargestGrid(benchmark::State &state)
{
    measureTicks(state, largestGrid(uint32_t(state.range(0))), false, int(state.range(1)));
}
BENCHMARK(BM_RepaintLargestGrid)
    ->ArgsProduct({{10, 100, 1000, 10000}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TickStartUp(benchmark::State &state)
{
    measureTicks(state, startUp, true, int(state.range(0)));
}
BENCHMARK(BM_TickStartUp)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same at the box's natural size, one pixel per model unit.
void BM_TickStartUpNaturalSize(benchmark::State &state)
{
    measureTicks(state, startUp, true, int(state.range(0)), QSize(774, 645));
}
BENCHMARK(BM_TickStartUpNaturalSize)
    ->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The heaviest setting at the viewer's size in a full-screen page.
void BM_TickHeaviest(benchmark::State &state)
{
    measureTicks(state, heaviest, true, int(state.range(0)), fullScreenViewer);
}
BENCHMARK(BM_TickHeaviest)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU's share of the image: the heaviest setting's electrons drawn into the box's picture
// at the full-screen viewer's size, without OpenGL.
void BM_SplatHeaviest(benchmark::State &state)
{
    Simulation simulation(heaviest, nullptr);
    const double scale = std::min(fullScreenViewer.width() / simulation.width(),
                                  fullScreenViewer.height() / simulation.height());
    BoxSplat splat;
    splat.setSize(int(simulation.width() * scale), int(simulation.height() * scale),
                  simulation.width(), simulation.height());
    for (auto _ : state)
        benchmark::DoNotOptimize(splat.draw(simulation.electrons(), 3.0).data());
    state.counters["pixels"] = double(splat.width()) * splat.height();
}
BENCHMARK(BM_SplatHeaviest)->Unit(benchmark::kMillisecond);

// The picture for the copy into a window's framebuffer, centres included: at the heaviest
// setting (0) and on the largest grid at 1200 x 900 with 10 and 10 000 electrons, on one
// thread and shared out between two as the viewer has it.
void BM_SplatForWindow(benchmark::State &state)
{
    const bool heaviestSetting = state.range(0) == 0;
    Simulation simulation(heaviestSetting ? heaviest : largestGrid(uint32_t(state.range(0))),
                          nullptr);
    const QSize size = heaviestSetting ? fullScreenViewer : QSize(1200, 900);
    const double scale = std::min(size.width() / simulation.width(),
                                  size.height() / simulation.height());
    BoxSplat splat;
    WorkerPool workers(int(state.range(1)));
    if (workers.partCount() > 1)
        splat.setWorkers(&workers);
    splat.setSize(int(simulation.width() * scale), int(simulation.height() * scale),
                  simulation.width(), simulation.height());
    const double radius = std::max(3.0, 2.0 / scale);
    std::vector<BoxSplat::Disc> centres;
    for (const Ion &ion : simulation.ions())
        centres.push_back({ion.x, ion.y, simulation.radiusAt(ion, simulation.time())});
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            splat.drawForWindow(simulation.electrons(), radius, centres, 0xff4c80ffu).data());
    }
    state.counters["pixels"] = double(splat.width()) * splat.height();
}
BENCHMARK(BM_SplatForWindow)
    ->ArgsProduct({{0, 10, 10000}, {1, 2}})->Unit(benchmark::kMillisecond)->UseRealTime();

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Frames a second that the running page shows, full screen: the timer, the model, the
// statistics and the repaints as a user has them, for 3 s of real time.
void measurePageFrameRate(benchmark::State &state, Presentation &page)
{
    auto *viewer = page.findChild<SimulationViewer *>("simViewer");
    page.setGeometry(QGuiApplication::primaryScreen()->geometry());
    page.showFullScreen();
    if (!waitForExposed(page)) {
        state.SkipWithError("the page's window was never exposed");
        return;
    }
    PaintCounter counter;
    viewer->installEventFilter(&counter);
    page.findChild<QPushButton *>("btnRun")->setChecked(true);
    double seconds = 0.0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        seconds += clock.nsecsElapsed() / 1e9;
    }
    state.counters["frames_per_s"] = double(counter.paints) / seconds;
    state.counters["viewer_width"] = viewer->width();
    state.counters["viewer_height"] = viewer->height();
    state.counters["model_threads"] = viewer->simulation()->threadCount();
}

// The heaviest setting, for each way of drawing the electrons.
void BM_PageFrameRateHeaviest(benchmark::State &state)
{
    Presentation page;
    page.findChild<SimulationViewer *>("simViewer")->setElectronDrawing(drawings[state.range(0)]);
    page.findChild<QComboBox *>("cbElectronCount")->setCurrentIndex(3);
    page.findChild<QComboBox *>("cbIonCount")->setCurrentIndex(0);
    page.findChild<QSlider *>("slIonDistance")->setValue(0);
    measurePageFrameRate(state, page);
    state.SetLabel(drawingNames[state.range(0)]);
}
BENCHMARK(BM_PageFrameRateHeaviest)
    ->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// 10 000 electrons on the start-up grid at a pace (the index of its choice: 2 for x1, 6 for
// x20, twenty steps a tick and a sample every third tick); with no electron followed (0) and
// with the fastest followed (1), whose trail takes a call of the model per step.
void BM_PageFrameRateAtPace(benchmark::State &state)
{
    const Pace &pace = Pace::choices()[size_t(state.range(0))];
    Presentation page;
    page.findChild<QComboBox *>("cbElectronCount")->setCurrentIndex(3);
    page.findChild<QComboBox *>("cbPace")->setCurrentIndex(int(state.range(0)));
    if (state.range(1) != 0)
        page.findChild<QPushButton *>("btnFastest")->click();
    measurePageFrameRate(state, page);
    state.SetLabel(pace.text().toStdString() + (state.range(1) != 0 ? ", one electron followed" : ", none followed"));
}
BENCHMARK(BM_PageFrameRateAtPace)
    ->ArgsProduct({{Pace::NormalChoice, 6}, {0, 1}})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The heaviest setting at x20 once the gas is hot (model time 600, where a step of its 10 000
// electrons costs about 7 times the start's): with the model's share of a tick (0) and with
// the whole pace every tick whatever it costs (1). The frames a second and the pace reached.
void BM_PageFrameRateHotGas(benchmark::State &state)
{
    Presentation page;
    auto *viewer = page.findChild<SimulationViewer *>("simViewer");
    page.findChild<QComboBox *>("cbElectronCount")->setCurrentIndex(3);
    page.findChild<QComboBox *>("cbIonCount")->setCurrentIndex(0);
    page.findChild<QSlider *>("slIonDistance")->setValue(0);
    page.findChild<QComboBox *>("cbPace")->setCurrentIndex(6);
    if (state.range(0) != 0)
        viewer->setModelShare(1e9);
    Simulation *simulation = viewer->simulation();
    const int threads = simulation->threadCount();
    simulation->setThreadCount(availableCpus());
    simulation->advance(Simulation::Tick, 36000);
    simulation->setThreadCount(threads);
    const double start = simulation->time();
    measurePageFrameRate(state, page);
    state.counters["pace_reached"] = (simulation->time() - start) * 60.0 / 62.5 / 3.0;
    state.SetLabel(state.range(0) != 0 ? "the whole pace every tick" : "the model's share");
}
BENCHMARK(BM_PageFrameRateHotGas)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Names the OpenGL renderer in the report's context, since the figures depend on it.
void addRendererToContext()
{
    SimulationViewer probe;
    probe.makeCurrent();
    const auto renderer = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
    benchmark::AddCustomContext("gl_renderer", renderer ? renderer : "none");
    benchmark::AddCustomContext("LP_NUM_THREADS", qEnvironmentVariable("LP_NUM_THREADS", "unset").toStdString());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    setUpApplication();  // as the program starts, so the page has the program's layout
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    addRendererToContext();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
