#include "SimulationViewer.h"

#include <QTimer>

#include <cmath>

#include "Simulation.h"

namespace {

const int stepIntervalMs = 16;
const double stepTime = 1.0 / 60.0;
const double electronRadius = 3.0;
const int discSegments = 20;

// Unit disc centred on the origin: a fan of 20 segments, 22 vertices.
GLuint createDiscList()
{
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(0.0f, 0.0f);
    const float angleStep = static_cast<float>(M_PI / 10.0);
    for (int k = 0; k <= discSegments; ++k) {
        const float angle = static_cast<float>(k) * angleStep;
        glVertex2f(std::cos(angle), std::sin(angle));
    }
    glEnd();
    glEndList();
    return list;
}

} // namespace

SimulationViewer::SimulationViewer(QWidget *parent)
    : QGLWidget(QGLFormat(QGL::AlphaChannel | QGL::SampleBuffers), parent)
    , timer(new QTimer(this))
{
    timer->setInterval(stepIntervalMs);
    // A 16 ms period, not one that may drift by 5 % as a coarse timer may.
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, SIGNAL(timeout()), this, SLOT(step()));
}

void SimulationViewer::setSimulation(Simulation *simulation)
{
    m_simulation = simulation;
    if (isValid())
        refitViewport();
    connect(m_simulation, SIGNAL(paramsChanged()), this, SLOT(simulationChanged()));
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
    m_simulation->advance(stepTime);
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
    glViewport(0, h - viewportHeight, viewportWidth, viewportHeight);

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
    // A new context has no lists of an earlier one.
    m_discList = 0;
    const QColor clear = palette().window().color();
    glClearColor(clear.redF(), clear.greenF(), clear.blueF(), clear.alphaF());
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
    glClear(GL_COLOR_BUFFER_BIT);
    if (!m_simulation)
        return;
    const double width = m_simulation->width();
    const double height = m_simulation->height();

    glColor3d(0.0, 0.0, 0.0);
    glRectd(0.0, 0.0, width, height);

    glColor3d(1.0, 1.0, 1.0);
    glBegin(GL_LINE_STRIP);
    glVertex2d(0.0, 0.0);
    glVertex2d(width, 0.0);
    glVertex2d(width, height);
    glVertex2d(0.0, height);
    glVertex2d(0.0, 0.0);
    glEnd();

    // Blended, so overlapping electrons look brighter.
    glColor4d(1.0, 1.0, 1.0, 0.7);
    for (const Electron &electron : m_simulation->electrons())
        drawDisc(electron.x, electron.y, electronRadius);

    // Drawn last and opaque: a centre covers the electrons beneath it.
    glColor3d(0.3, 0.5, 1.0);
    const double time = m_simulation->time();
    for (const Ion &ion : m_simulation->ions())
        drawDisc(ion.x, ion.y, static_cast<float>(m_simulation->radiusAt(ion, time)));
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

void SimulationViewer::drawDisc(double x, double y, double r)
{
    if (m_discList == 0)
        m_discList = createDiscList();
    glPushMatrix();
    glTranslatef(static_cast<float>(x), static_cast<float>(y), 0.0f);
    glScalef(static_cast<float>(r), static_cast<float>(r), 1.0f);
    glCallList(m_discList);
    glPopMatrix();
}
