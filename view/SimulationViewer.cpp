/*
 * Drives the model from a timer and shows it through the painter. A timer tick passes through
 * clockTick() and tick() to advanceSteps(), which advances the model, extends the trail and asks
 * for a repaint; Qt later answers with paintEvent() and, given a context, paintGL(). A new size or
 * a changed model goes through setupViewport(), which sets the viewport and the electrons' radius
 * that the drawing load and the painting read. Without a context the viewport is not fitted, but
 * the steps go on.
 */
#include "SimulationViewer.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "ElectronSearch.h"
#include "ElectronSize.h"
#include "Simulation.h"
#include "ViewerThreads.h"
#include "WorkerPool.h"

namespace {

// A click picks an electron this many pixels from it or nearer.
const double pickReachPixels = 6.0;

} // namespace

// The class declares m_pictureWorkers before m_painter, so the pool is made before the painter
// takes its pointer and destroyed after the painter.
SimulationViewer::SimulationViewer(QWidget *parent)
    : QGLWidget(QGLFormat(QGL::AlphaChannel | QGL::SampleBuffers), parent)
    , timer(new QTimer(this))
    , m_pictureWorkers(ViewerThreads::forPicture())
    , m_painter(m_pictureWorkers.get())
{
    timer->setInterval(Pace::TickMs);
    // A 16 ms period, not one that may drift by 5 % as a coarse timer may.
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, &SimulationViewer::clockTick);
    if (!isValid())
        showWithoutOpenGL();
}

// Defined here because the unique_ptr needs the complete WorkerPool to delete it, and the header
// only declares that class.
SimulationViewer::~SimulationViewer() = default;

void SimulationViewer::setSimulation(Simulation *simulation)
{
    m_simulation = simulation;
    // A resizeGL() that came before the model did nothing but clear, so the viewport is fitted
    // now.
    if (isValid())
        refitViewport();
    chooseThreadCount();
    connect(m_simulation, &Simulation::paramsChanged, this, &SimulationViewer::simulationChanged);
}

void SimulationViewer::setElectronDrawing(ElectronDrawing drawing)
{
    m_requestedDrawing = drawing;
    chooseDrawing();
}

DrawingLoad SimulationViewer::drawingLoad() const
{
    DrawingLoad load;
    load.viewportWidth = m_viewport[2];
    load.viewportHeight = m_viewport[3];
    load.followed = m_followed.index() >= 0;
    if (!m_simulation)
        return load;
    const SimulationParams &params = m_simulation->params();
    load.electrons = m_simulation->electrons().size();
    load.centres = m_simulation->ions().size();
    load.electronPixels = 2.0 * m_electronRadius * pixelsPerUnit();
    // The absolute value keeps this the largest size for an amplitude of either sign: radius 20
    // and amplitude -5 at 2 pixels a unit give 2 * 25 * 2 = 100.
    load.largestCentrePixels =
        2.0 * (params.ionRadius + std::abs(params.ionAmplitude)) * pixelsPerUnit();
    return load;
}

// Only once the context has said what it offers.
void SimulationViewer::chooseDrawing()
{
    // The :: reaches the free function, which the member of the same name hides.
    if (m_painter.isCreated())
        m_drawing = ::chooseDrawing(m_painter.capabilities(), drawingLoad(), m_requestedDrawing);
}

QString SimulationViewer::noOpenGLText()
{
    return tr("OpenGL недоступен, поэтому газ здесь не показан. "
              "Установите драйверы OpenGL Mesa (пакет libgl1-mesa-dri).");
}

QSize SimulationViewer::sizeHint() const
{
    if (!m_simulation)
        return minimumSizeHint();
    return QSize(static_cast<int>(m_simulation->width()),
                 static_cast<int>(m_simulation->height()));
}

QSize SimulationViewer::minimumSizeHint() const
{
    return QSize(100, 100);
}

int SimulationViewer::heightForWidth(int w) const
{
    // To Qt, -1 means that the height does not depend on the width.
    if (!m_simulation)
        return -1;
    return static_cast<int>(w * m_simulation->height() / m_simulation->width());
}

void SimulationViewer::run(bool enabled)
{
    if (enabled)
        timer->start();
    else
        timer->stop();
}

void SimulationViewer::setPace(const Pace &pace)
{
    m_pace = pace;
    // A new slow pace waits its full number of ticks, whatever the old one had counted.
    m_ticksWaited = 0;
    chooseThreadCount();
    // The new thread count can change what a step costs, so the old measurement is dropped.
    m_budget.forget();
}

void SimulationViewer::step()
{
    tick(false);
}

void SimulationViewer::clockTick()
{
    tick(true);
}

void SimulationViewer::tick(bool withinBudget)
{
    // At 1 step every 4 ticks, three calls just count and the fourth goes on to the step.
    if (!m_simulation || ++m_ticksWaited < m_pace.ticks)
        return;
    m_ticksWaited = 0;
    advanceSteps(m_pace.steps, withinBudget);
}

void SimulationViewer::stepOnce()
{
    // m_ticksWaited is left alone, so a single step does not shift the wait of a slow pace.
    if (m_simulation)
        advanceSteps(1);
}

// A followed electron gets a point of its trail after every step, so each step is a call of
// its own then; otherwise the calls are as long as the step limit lets them be. Within the
// budget, the calls stop where the next step would no longer fit. Then a repaint is asked for.
void SimulationViewer::advanceSteps(int steps, bool withinBudget)
{
    QElapsedTimer clock;
    clock.start();
    // The first pass is granted at least one step, so a costly model still moves. When a later
    // pass gets 0, the remaining steps are dropped, not carried into the next tick.
    for (bool tickStart = true; steps > 0; tickStart = false) {
        int now = stepsForCall(steps);
        if (withinBudget)
            now = m_budget.stepsThatFit(clock.nsecsElapsed() * 1e-6, now, tickStart);
        if (now == 0)
            break;
        const qint64 before = clock.nsecsElapsed();
        m_simulation->advance(Simulation::Tick, now);
        // Calls outside the budget are recorded as well, so the next timer tick starts from the
        // latest cost.
        m_budget.record(now, (clock.nsecsElapsed() - before) * 1e-6);
        steps -= now;
        m_followed.extend(m_simulation->electrons());
    }
    update();
    emit stepped();
}

int SimulationViewer::stepsForCall(int steps) const
{
    if (m_followed.index() >= 0)
        return 1;
    // The clamp turns a limit of 0 or less into 1, so the caller's loop moves on; it needs steps
    // to be at least 1, which the loop's condition ensures.
    if (m_stepLimit)
        return std::clamp(m_stepLimit(Simulation::Tick, steps), 1, steps);
    return steps;
}

// The count depends on the number of electrons and the steps a tick, so a change of either has to
// come through here.
void SimulationViewer::chooseThreadCount()
{
    if (m_simulation)
        m_simulation->setThreadCount(
            ViewerThreads::forModelTick(m_simulation->electrons().size(), m_pace.steps));
}

void SimulationViewer::setFollowedElectron(int index)
{
    if (!m_simulation || !m_followed.follow(index, m_simulation->electrons()))
        return;
    // Whether an electron is followed is part of the drawing load, so the way of drawing may
    // change.
    chooseDrawing();
    update();
    emit followedElectronChanged(m_followed.index());
}

int SimulationViewer::electronAt(const QPoint &position) const
{
    if (!m_simulation || m_viewport[2] <= 0 || m_viewport[3] <= 0)
        return -1;
    const QSize surface = surfaceSize();
    const double ratio = devicePixelRatioF();
    // Qt counts logical pixels down from the top, the viewport device pixels up from the bottom.
    // At ratio 2, on a surface 600 high with the viewport at y = 100, a click at y = 50 lands at
    // 600 - 100 - 100 = 400.
    const double pixelX = position.x() * ratio - m_viewport[0];
    const double pixelY = (surface.height() - position.y() * ratio) - m_viewport[1];
    const double unitsPerPixel = m_simulation->width() / m_viewport[2];
    // The reach is in logical pixels: at ratio 2 it spans 12 device pixels before it is turned
    // into model units.
    return ElectronSearch::nearest(m_simulation->electrons(), pixelX * unitsPerPixel,
                                   pixelY * m_simulation->height() / m_viewport[3],
                                   pickReachPixels * ratio * unitsPerPixel);
}

void SimulationViewer::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QGLWidget::mousePressEvent(event);
        return;
    }
    setFollowedElectron(electronAt(event->pos()));
}

void SimulationViewer::setupViewport(int w, int h)
{
    if (!m_simulation)
        return;
    const BoxViewport fitted =
        BoxViewport::fit(w, h, m_simulation->width(), m_simulation->height());
    // Stored before the radius is worked out, because pixelsPerUnit() reads it; chooseDrawing()
    // follows the radius, because the load reads that.
    m_viewport = fitted.box;
    glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
    m_painter.setViewport(fitted, m_simulation->width(), m_simulation->height());
    m_electronRadius = m_viewport[2] > 0
        ? ElectronSize::radius(m_simulation->params(), m_simulation->electrons().size(),
                               m_simulation->width(), m_simulation->height(), pixelsPerUnit())
        : ElectronSize::PartRadius;
    chooseDrawing();

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Model units fill the viewport with y upwards; electronAt() undoes this mapping by hand, so
    // the two must change together.
    glOrtho(0.0, m_simulation->width(), 0.0, m_simulation->height(), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
}

void SimulationViewer::simulationChanged()
{
    if (isValid())
        refitViewport();
    chooseThreadCount();
    m_budget.forget();
    setFollowedElectron(-1);
    update();
}

void SimulationViewer::initializeGL()
{
    // chooseDrawing() does nothing until the painter reports itself created, so this goes first.
    m_painter.create(palette().window().color());
    chooseDrawing();
}

void SimulationViewer::resizeGL(int w, int h)
{
    if (m_simulation)
        setupViewport(w, h);
    glClear(GL_COLOR_BUFFER_BIT);
}

void SimulationViewer::paintGL()
{
    if (!m_simulation) {
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    m_painter.paint(*m_simulation, m_drawing, drawingLoad(), m_electronRadius,
                    {m_followed.index(), m_followed.points(), m_followedColour});
}

// Without a context there is nothing to draw with: the sentence takes the gas's place,
// painted by the widget's raster engine instead of OpenGL.
void SimulationViewer::paintEvent(QPaintEvent *event)
{
    if (isValid()) {
        QGLWidget::paintEvent(event);
    } else {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        painter.setPen(palette().windowText().color());
        const int margin = fontMetrics().height();
        painter.drawText(rect().adjusted(margin, margin, -margin, -margin),
                         Qt::AlignCenter | Qt::TextWordWrap, noOpenGLText());
    }
    // Sent on both paths, so listeners also hear of frames that show just the sentence.
    emit frameShown();
}

void SimulationViewer::showWithoutOpenGL()
{
    qWarning("OpenGL is unavailable, the gas is not drawn: install the Mesa OpenGL drivers "
             "(Debian package libgl1-mesa-dri) or use an X server with GLX.");
    // The widget's own painting goes through the window's raster backing store, which
    // flushes only to raster surfaces.
    setAttribute(Qt::WA_PaintOnScreen, false);
    setAttribute(Qt::WA_NoSystemBackground, false);
    // windowHandle() is null while the widget has no native window of its own.
    if (QWindow *window = windowHandle())
        window->setSurfaceType(QSurface::RasterSurface);
}

QSize SimulationViewer::surfaceSize() const
{
    return size() * devicePixelRatioF();
}

void SimulationViewer::refitViewport()
{
    // setupViewport() makes GL calls, and outside Qt's GL callbacks the context need not be
    // current.
    makeCurrent();
    const QSize surface = surfaceSize();
    setupViewport(surface.width(), surface.height());
}

double SimulationViewer::pixelsPerUnit() const
{
    // A viewport 1200 pixels wide over 800 units gives 1.5; the 0 for no model or no width avoids
    // a division by zero.
    return m_simulation && m_simulation->width() > 0.0 ? m_viewport[2] / m_simulation->width()
                                                       : 0.0;
}
