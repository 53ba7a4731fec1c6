#include "SimulationViewer.h"

#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <algorithm>

#include "Simulation.h"
#include "UnitDisc.h"

namespace {

const int stepIntervalMs = 16;
const double electronRadius = 3.0;

} // namespace

SimulationViewer::SimulationViewer(QWidget *parent)
    : QGLWidget(QGLFormat(QGL::AlphaChannel | QGL::SampleBuffers), parent)
    , timer(new QTimer(this))
{
    timer->setInterval(stepIntervalMs);
    // A 16 ms period, not one that may drift by 5 % as a coarse timer may.
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, &SimulationViewer::step);
    if (!isValid())
        showWithoutOpenGL();
}

void SimulationViewer::setSimulation(Simulation *simulation)
{
    m_simulation = simulation;
    if (isValid())
        refitViewport();
    connect(m_simulation, &Simulation::paramsChanged, this, &SimulationViewer::simulationChanged);
}

void SimulationViewer::setElectronDrawing(ElectronDrawing drawing)
{
    m_requestedDrawing = drawing;
    m_electronDrawing = drawing;
    if (m_electronSprites.isCreated())
        chooseElectronDrawing();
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

void SimulationViewer::step()
{
    if (!m_simulation)
        return;
    m_simulation->advance(Simulation::Tick);
    update();
}

void SimulationViewer::setupViewport(int w, int h)
{
    if (!m_simulation)
        return;
    const double aspect = m_simulation->width() / m_simulation->height();
    int viewportWidth;
    int viewportHeight;
    if (static_cast<double>(w) / static_cast<double>(h) < aspect) {
        viewportWidth = w;
        viewportHeight = static_cast<int>(w / aspect);
    } else {
        viewportHeight = h;
        viewportWidth = static_cast<int>(aspect * h);
    }
    // Window y runs upwards: the box sits at the widget's top-left corner.
    const GLint viewport[4] = {0, h - viewportHeight, viewportWidth, viewportHeight};
    std::copy(viewport, viewport + 4, m_viewport);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    // The strip beside the box: at the right of a wide widget, below in a tall one.
    const GLint strip[4] = {viewportWidth < w ? viewportWidth : 0, 0,
                            viewportWidth < w ? w - viewportWidth : w,
                            viewportWidth < w ? h : h - viewportHeight};
    std::copy(strip, strip + 4, m_strip);
    m_electronSprites.setPixelDiameter(
        static_cast<float>(2.0 * electronRadius * viewportWidth / m_simulation->width()));

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, m_simulation->width(), 0.0, m_simulation->height(), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
}

void SimulationViewer::simulationChanged()
{
    if (isValid())
        refitViewport();
    update();
}

void SimulationViewer::initializeGL()
{
    // A new context has no lists or textures of an earlier one.
    m_discList = 0;
    m_electronSprites.create();
    chooseElectronDrawing();
    m_clearColour = palette().window().color();
    setClearColour(m_clearColour);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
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
    // A clear of the whole buffer is the renderer's quickest fill, far quicker than a
    // rectangle or a clear of a part: the box's black goes everywhere, and the strip beside
    // the box, where sprites over its edge may have reached, is cleared at the end.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    setClearColour(m_clearColour);
    drawOutline(m_simulation->width(), m_simulation->height());
    drawElectrons();
    drawCentres();
    clearStrip();
}

// Without a context there is nothing to draw with: the sentence takes the gas's place,
// painted by the widget's raster engine instead of OpenGL.
void SimulationViewer::paintEvent(QPaintEvent *event)
{
    if (isValid()) {
        QGLWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().windowText().color());
    const int margin = fontMetrics().height();
    painter.drawText(rect().adjusted(margin, margin, -margin, -margin),
                     Qt::AlignCenter | Qt::TextWordWrap, noOpenGLText());
}

QSize SimulationViewer::surfaceSize() const
{
    return size() * devicePixelRatioF();
}

void SimulationViewer::refitViewport()
{
    makeCurrent();
    const QSize surface = surfaceSize();
    setupViewport(surface.width(), surface.height());
}

void SimulationViewer::chooseElectronDrawing()
{
    m_electronDrawing = m_requestedDrawing.value_or(ElectronDrawing::PointSprites);
    if (m_electronDrawing == ElectronDrawing::PointSprites
        && !m_electronSprites.hasPointSprites())
        m_electronDrawing = ElectronDrawing::TexturedQuads;
}

void SimulationViewer::showWithoutOpenGL()
{
    qWarning("OpenGL is unavailable, the gas is not drawn: install the Mesa OpenGL drivers "
             "(Debian package libgl1-mesa-dri) or use an X server with GLX.");
    // The widget's own painting goes through the window's raster backing store, which
    // flushes only to raster surfaces.
    setAttribute(Qt::WA_PaintOnScreen, false);
    setAttribute(Qt::WA_NoSystemBackground, false);
    if (QWindow *window = windowHandle())
        window->setSurfaceType(QSurface::RasterSurface);
}

// A line along the box's edge would lie on the viewport's edge, where rasterizers light the
// pixels on either side of it, often those outside: each side is instead a rectangle one
// pixel wide that covers the box's outermost row or column of pixels, corners included.
void SimulationViewer::drawOutline(double width, double height)
{
    const double pixelX = m_viewport[2] > 0 ? width / m_viewport[2] : 0.0;
    const double pixelY = m_viewport[3] > 0 ? height / m_viewport[3] : 0.0;
    glColor3d(1.0, 1.0, 1.0);
    glRectd(0.0, 0.0, width, pixelY);
    glRectd(width - pixelX, 0.0, width, height);
    glRectd(0.0, height - pixelY, width, height);
    glRectd(0.0, 0.0, pixelX, height);
}

void SimulationViewer::drawElectrons()
{
    // Blended, so overlapping electrons look brighter.
    glColor4d(1.0, 1.0, 1.0, 0.7);
    const std::vector<Electron> &electrons = m_simulation->electrons();
    if (m_electronDrawing == ElectronDrawing::Discs) {
        for (const Electron &electron : electrons)
            drawDisc(electron.x, electron.y, electronRadius);
        return;
    }
    m_electronSprites.draw(electrons, static_cast<float>(electronRadius),
                           m_electronDrawing == ElectronDrawing::PointSprites);
}

// Drawn last and opaque: a centre covers the electrons beneath it. Blending an opaque
// colour changes nothing but the cost, so it is off meanwhile.
void SimulationViewer::drawCentres()
{
    glDisable(GL_BLEND);
    glColor3d(0.3, 0.5, 1.0);
    const double time = m_simulation->time();
    for (const Ion &ion : m_simulation->ions())
        drawDisc(ion.x, ion.y, static_cast<float>(m_simulation->radiusAt(ion, time)));
    glEnable(GL_BLEND);
}

void SimulationViewer::setClearColour(const QColor &colour)
{
    glClearColor(colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF());
}

void SimulationViewer::clearStrip()
{
    glScissor(m_strip[0], m_strip[1], m_strip[2], m_strip[3]);
    glEnable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void SimulationViewer::drawDisc(double x, double y, double r)
{
    if (m_discList == 0)
        m_discList = UnitDisc::createList();
    glPushMatrix();
    glTranslatef(static_cast<float>(x), static_cast<float>(y), 0.0f);
    glScalef(static_cast<float>(r), static_cast<float>(r), 1.0f);
    glCallList(m_discList);
    glPopMatrix();
}
