// Time of one timer tick of the viewer: the model's step plus the repaint it requests,
// finished with glFinish, for each way of drawing the electrons (the last argument: one
// display-list disc each, point sprites, textured quads). Runs under a virtual X server with
// Mesa's OpenGL; LP_NUM_THREADS sets the number of llvmpipe's rasterizer threads.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "ExposedWindow.h"
#include "PageSettings.h"
#include "Simulation.h"
#include "SimulationViewer.h"

namespace {

// The page's largest grid at the slider's largest spacing.
SimulationParams largestGrid(uint32_t electrons)
{
    SimulationParams params = PageSettings::startUpRecord();
    const PageSettings::Grid grid = PageSettings::grids().constLast();
    params.ionColumns = grid.columns;
    params.ionRows = grid.rows;
    params.ionDistance = PageSettings::spacingAt(PageSettings::SpacingSteps, params);
    params.electronCount = electrons;
    return params;
}

const SimulationParams startUp = PageSettings::startUpRecord();

using Drawing = SimulationViewer::ElectronDrawing;

const Drawing drawings[] = {Drawing::Discs, Drawing::PointSprites, Drawing::TexturedQuads};
const char *const drawingNames[] = {"discs", "point sprites", "textured quads"};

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
    ->ArgsProduct({{10, 100, 1000, 10000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The repaint alone, to tell the drawing's share of a tick from the model's.
void BM_RepaintLargestGrid(benchmark::State &state)
{
    measureTicks(state, largestGrid(uint32_t(state.range(0))), false, int(state.range(1)));
}
BENCHMARK(BM_RepaintLargestGrid)
    ->ArgsProduct({{10, 100, 1000, 10000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TickStartUp(benchmark::State &state)
{
    measureTicks(state, startUp, true, int(state.range(0)));
}
BENCHMARK(BM_TickStartUp)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same at the box's natural size, one pixel per model unit.
void BM_TickStartUpNaturalSize(benchmark::State &state)
{
    measureTicks(state, startUp, true, int(state.range(0)), QSize(774, 645));
}
BENCHMARK(BM_TickStartUpNaturalSize)
    ->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Names the OpenGL renderer in the report's context, since the figures depend on it.
void addRendererToContext()
{
    SimulationViewer probe;
    probe.makeCurrent();
    const auto renderer = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
    benchmark::AddCustomContext("gl_renderer", renderer ? renderer : "none");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    addRendererToContext();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
