#ifndef SIMULATIONVIEWER_H
#define SIMULATIONVIEWER_H

#include <QGLWidget>
#include <QPoint>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "BoxViewport.h"
#include "DrawingChoice.h"
#include "FollowedTrail.h"
#include "FramePainter.h"
#include "Pace.h"
#include "TickBudget.h"

class QTimer;
class Simulation;
class WorkerPool;

// OpenGL view of the Lorentz gas; keeps the box's aspect ratio and owns the timer whose
// 16 ms ticks advance the model in steps of 1/60 of model time, as many a tick as the pace
// asks and the model's share of the tick holds (see TickBudget). One electron may be
// followed: a click on it (or setFollowedElectron) picks it, and it is drawn in a colour of
// its own with its path over the last TrailTime units of model time as a line that fades
// out. The frame is drawn by a FramePainter in the ways that chooseDrawing() picks. Where no OpenGL context can be made, it says so on standard error
// and in its own area, and the timer still drives the model.
class SimulationViewer : public QGLWidget
{
    Q_OBJECT

public:
    explicit SimulationViewer(QWidget *parent = nullptr);
    ~SimulationViewer() override;

    // Attaches the model (not owned: it belongs to the page); called once.
    void setSimulation(Simulation *simulation);
    Simulation *simulation() const { return m_simulation; }

    // Drawing: the electrons' way in use, chosen by chooseDrawing() from what the context
    // offers and the load of a frame when the context is set up and whenever the viewport,
    // the model or following changes. A way asked for (comparisons, benchmarks) holds for
    // later contexts too, with the same fall-backs.
    ElectronDrawing electronDrawing() const { return m_drawing.electrons; }
    void setElectronDrawing(ElectronDrawing drawing);
    // The electrons' radius on screen, model units (see ElectronSize).
    double electronRadius() const { return m_electronRadius; }

    // Timer and pace: how many of `steps` steps of dt the next call of the model's advance()
    // may make (1 to steps), so that whoever watches advanced() sees the model after every
    // step it needs; without a limit a tick's steps go in one call. Steps are the same bit
    // for bit however they are split.
    using StepLimit = std::function<int(double dt, int steps)>;
    void setStepLimit(StepLimit limit) { m_stepLimit = std::move(limit); }
    // x1 (a step every tick) at construction.
    const Pace &pace() const { return m_pace; }
    void setPace(const Pace &pace);
    // The share of a timer's tick the model's steps may take, TickBudget::ModelShareMs at
    // construction.
    void setModelShare(double ms) { m_budget = TickBudget(ms); }

    // Following and picking.
    static constexpr double TrailTime = FollowedTrail::TrailTime;
    // The index of the followed electron, -1 for none; every rebuild of the model ends it.
    int followedElectron() const { return m_followed.index(); }
    // Its positions after each step since it was picked, the last TrailTime of them, oldest first.
    const std::deque<FollowedTrail::Point> &trail() const { return m_followed.points(); }
    void setFollowedColour(const QColor &colour) { m_followedColour = colour; }
    // The electron drawn nearest to a point of the widget (logical pixels), within a few
    // pixels; -1 where there is none.
    int electronAt(const QPoint &position) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int w) const override;

public slots:
    void run(bool enabled);
    // One tick: all the pace's steps, whatever they cost, or none while a slow pace waits for
    // its tick. The timer's ticks make those that fit in the model's share of the tick.
    void step();
    // Exactly one step, whatever the pace.
    void stepOnce();
    // -1, or an index beyond the electrons, ends following.
    void setFollowedElectron(int index);

signals:
    void followedElectronChanged(int index);
    // After the steps of a tick, or of stepOnce(); not for a tick that made none.
    void stepped();
    // After a frame has been painted and shown.
    void frameShown();

private slots:
    // The viewport: the box's aspect kept, at the widget's top-left corner.
    void setupViewport(int w, int h);
    void simulationChanged();
    void clockTick();

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void paintEvent(QPaintEvent *event) override;
    // A left click picks the electron under it, or ends following on empty space.
    void mousePressEvent(QMouseEvent *event) override;

private:
    // The sentence shown in place of the gas where there is no OpenGL.
    static QString noOpenGLText();
    void showWithoutOpenGL();
    // Size of the GL surface in device pixels, the size resizeGL() is given.
    QSize surfaceSize() const;
    void refitViewport();
    void tick(bool withinBudget);
    void advanceSteps(int steps, bool withinBudget = false);
    // Steps for the next call of the model's advance(), of `steps` left in the tick.
    int stepsForCall(int steps) const;
    void chooseThreadCount();
    // What a frame has to draw now, as the choice takes it.
    DrawingLoad drawingLoad() const;
    void chooseDrawing();
    double pixelsPerUnit() const;

    Simulation *m_simulation = nullptr;
    QTimer *timer;
    Pace m_pace = Pace::choices()[Pace::NormalChoice];
    int m_ticksWaited = 0;  // ticks since the last step at a slow pace
    StepLimit m_stepLimit;
    TickBudget m_budget;
    // Share out the CPU's picture where the process has two cores or more.
    std::unique_ptr<WorkerPool> m_pictureWorkers;
    FramePainter m_painter;
    std::optional<ElectronDrawing> m_requestedDrawing;
    DrawingChoice m_drawing;
    // The box's viewport in window pixels (x, y from the bottom-left corner, width, height).
    BoxViewport::Pixels m_viewport = {0, 0, 0, 0};
    // Model units, as ElectronSize gives it for the model and the viewport.
    double m_electronRadius = 3.0;
    FollowedTrail m_followed;
    QColor m_followedColour = Qt::black;
};

#endif // SIMULATIONVIEWER_H
