#include "SimulationViewer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "AvailableCpus.h"
#include "ElectronSearch.h"
#include "Simulation.h"
#include "UnitDisc.h"
#include "WorkerPool.h"

namespace {

const int stepIntervalMs = 16;
const double electronRadius = 3.0;
// The least size of an electron on screen, so that a projector shows it: a disc 4 pixels
// across lights at least 3 of its middle row wherever its centre lies between pixels.
const double leastElectronPixels = 4.0;
// A click picks an electron this many pixels from it or nearer.
const double pickReachPixels = 6.0;
const int trailSteps = int(SimulationViewer::TrailTime / Simulation::Tick);
// Electron steps in one tick from which the model's threads pay for their meeting.
const quint64 leastStepsForThreads = 50000;
const int mostThreads = 4;
// Threads that draw the CPU's image: the calling one and a second, leaving the other cores
// to the software renderer's threads.
const int imageThreads = 2;
// (0.3, 0.5, 1.0) as an 8-bit framebuffer holds it, so that OpenGL and the CPU's image
// draw the same blue.
const QColor centreColour(76, 128, 255);

} // namespace

SimulationViewer::SimulationViewer(QWidget *parent)
    : QGLWidget(QGLFormat(QGL::AlphaChannel | QGL::SampleBuffers), parent)
    , timer(new QTimer(this))
{
    timer->setInterval(stepIntervalMs);
    // A 16 ms period, not one that may drift by 5 % as a coarse timer may.
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, &SimulationViewer::step);
    if (availableCpus() >= imageThreads) {
        m_imageWorkers = std::make_unique<WorkerPool>(imageThreads);
        m_electronImage.setWorkers(m_imageWorkers.get());
    }
    if (!isValid())
        showWithoutOpenGL();
}

SimulationViewer::~SimulationViewer() = default;

void SimulationViewer::setSimulation(Simulation *simulation)
{
    m_simulation = simulation;
    if (isValid())
        refitViewport();
    chooseThreadCount();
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

void SimulationViewer::setPace(const Pace &pace)
{
    m_pace = pace;
    m_ticksWaited = 0;
    chooseThreadCount();
}

void SimulationViewer::step()
{
    if (!m_simulation)
        return;
    if (++m_ticksWaited < m_pace.ticks)
        return;
    m_ticksWaited = 0;
    advanceSteps(m_pace.steps);
    update();
    emit stepped();
}

void SimulationViewer::stepOnce()
{
    if (!m_simulation)
        return;
    advanceSteps(1);
    update();
    emit stepped();
}

// A followed electron gets a point of its trail after every step, so each step is a call of
// its own then; otherwise the calls are as long as the step limit lets them be.
void SimulationViewer::advanceSteps(int steps)
{
    while (steps > 0) {
        int now = steps;
        if (m_followed >= 0)
            now = 1;
        else if (m_stepLimit)
            now = std::clamp(m_stepLimit(Simulation::Tick, steps), 1, steps);
        m_simulation->advance(Simulation::Tick, now);
        steps -= now;
        if (m_followed >= 0)
            extendTrail();
    }
}

void SimulationViewer::extendTrail()
{
    const Electron &electron = m_simulation->electrons()[size_t(m_followed)];
    m_trail.emplace_back(electron.x, electron.y);
    while (m_trail.size() > size_t(trailSteps) + 1)
        m_trail.pop_front();
}

void SimulationViewer::setFollowedElectron(int index)
{
    if (!m_simulation || index < 0 || size_t(index) >= m_simulation->electrons().size())
        index = -1;
    if (index == m_followed)
        return;
    m_followed = index;
    m_trail.clear();
    if (m_followed >= 0)
        extendTrail();
    update();
    emit followedElectronChanged(m_followed);
}

int SimulationViewer::electronAt(const QPoint &position) const
{
    if (!m_simulation || m_viewport[2] <= 0 || m_viewport[3] <= 0)
        return -1;
    const QSize surface = surfaceSize();
    const double ratio = devicePixelRatioF();
    const double pixelX = position.x() * ratio - m_viewport[0];
    const double pixelY = (surface.height() - position.y() * ratio) - m_viewport[1];
    const double unitsPerPixel = m_simulation->width() / m_viewport[2];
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

// The threads meet once a call; they pay where a tick moves many electrons many steps.
void SimulationViewer::chooseThreadCount()
{
    if (!m_simulation)
        return;
    const quint64 work = quint64(m_simulation->electrons().size()) * quint64(m_pace.steps);
    m_simulation->setThreadCount(work >= leastStepsForThreads
                                     ? std::min(availableCpus(), mostThreads)
                                     : 1);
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
    const double pixelsPerUnit = viewportWidth / m_simulation->width();
    m_electronRadius = viewportWidth > 0
        ? std::max(electronRadius, 0.5 * leastElectronPixels / pixelsPerUnit)
        : electronRadius;
    m_electronSprites.setPixelDiameter(static_cast<float>(2.0 * m_electronRadius * pixelsPerUnit));
    m_electronImage.setSize(viewportWidth, viewportHeight, m_simulation->width(),
                            m_simulation->height());
    if (m_electronSprites.isCreated())
        chooseElectronDrawing();

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, m_simulation->width(), 0.0, m_simulation->height(), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
}

void SimulationViewer::simulationChanged()
{
    if (isValid())
        refitViewport();
    chooseThreadCount();
    setFollowedElectron(-1);
    update();
}

void SimulationViewer::initializeGL()
{
    // A new context has no lists or textures of an earlier one.
    m_discList = 0;
    m_electronSprites.create();
    m_electronImage.create();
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
    // The image covers the whole box. Otherwise a clear of the whole buffer is the
    // renderer's quickest fill, far quicker than a rectangle or a clear of a part: the box's
    // black goes everywhere. Either way the strip beside the box, where sprites over its
    // edge may have reached, is cleared at the end.
    if (m_electronDrawing != ElectronDrawing::Image
        && m_electronDrawing != ElectronDrawing::CopiedImage) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        setClearColour(m_clearColour);
    }
    // The outline goes over the electrons: white over an electron is the white that an
    // electron blended over the outline gives, and the image of the box covers the box.
    const bool centresDrawn = drawElectrons();
    drawOutline(m_simulation->width(), m_simulation->height());
    drawTrail();
    drawFollowedElectron();
    if (!centresDrawn)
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

// The copied image costs the CPU the same few passes over the box's pixels whatever the
// electrons and centres. A sprite costs llvmpipe about what the copy costs for
// spriteCostInPixels of the box's pixels, and each pixel it covers about two of the copy's
// if it is an electron's, blended, and one if a centre's: the two meet near 1 000 electrons
// on the largest grid, and below that the sprites' frame is the quicker by up to a
// millisecond. Without the copy, the image drawn as a quad costs the renderer one plain fill
// of the box however many electrons there are, and a sprite's blended pixel about two: the
// two meet where the electrons' sprites would cover the box about once over.
SimulationViewer::ElectronDrawing SimulationViewer::cheaperElectronDrawing() const
{
    if (!m_simulation || m_simulation->width() <= 0.0)
        return ElectronDrawing::PointSprites;
    const double spriteCostInPixels = 560.0;
    const double diameter = 2.0 * m_electronRadius * pixelsPerUnit();
    const double electrons = static_cast<double>(m_simulation->electrons().size());
    const double centreDiameter = largestCentreDiameter();
    const double centres = static_cast<double>(m_simulation->ions().size());
    const double boxPixels = static_cast<double>(m_viewport[2]) * m_viewport[3];
    const double spritesCost = electrons * (spriteCostInPixels + 2.0 * diameter * diameter)
        + centres * (spriteCostInPixels + centreDiameter * centreDiameter);
    if (m_electronImage.copies())
        return spritesCost >= boxPixels ? ElectronDrawing::CopiedImage
                                        : ElectronDrawing::PointSprites;
    const double spritePixels = electrons * diameter * diameter;
    return spritePixels >= boxPixels ? ElectronDrawing::Image : ElectronDrawing::PointSprites;
}

void SimulationViewer::chooseElectronDrawing()
{
    m_electronDrawing = m_requestedDrawing.value_or(cheaperElectronDrawing());
    if (m_electronDrawing == ElectronDrawing::CopiedImage && !m_electronImage.copies())
        m_electronDrawing = ElectronDrawing::Image;
    if (m_electronDrawing == ElectronDrawing::Image && !m_electronImage.fits())
        m_electronDrawing = ElectronDrawing::PointSprites;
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

bool SimulationViewer::drawElectrons()
{
    // Blended, so overlapping electrons look brighter.
    glColor4d(1.0, 1.0, 1.0, 0.7);
    const std::vector<Electron> &electrons = m_simulation->electrons();
    switch (m_electronDrawing) {
    case ElectronDrawing::Discs:
        for (const Electron &electron : electrons)
            drawDisc(electron.x, electron.y, m_electronRadius);
        return false;
    case ElectronDrawing::CopiedImage: {
        // A followed electron's trail cuts across the centres between its steps: they go
        // over it, drawn after it, as for the other ways.
        const bool withCentres = m_followed < 0;
        fillCentreDiscs(withCentres);
        if (m_electronImage.copy(electrons, m_electronRadius, m_centreDiscs, centreColour.rgba()))
            return withCentres;
        m_electronImage.draw(electrons, m_electronRadius);
        return false;
    }
    case ElectronDrawing::Image:
        m_electronImage.draw(electrons, m_electronRadius);
        return false;
    case ElectronDrawing::PointSprites:
    case ElectronDrawing::TexturedQuads:
        break;
    }
    m_electronSprites.draw(electrons, static_cast<float>(m_electronRadius),
                           m_electronDrawing == ElectronDrawing::PointSprites);
    return false;
}

// From the oldest point, transparent, to the newest, in the followed electron's colour.
void SimulationViewer::drawTrail()
{
    if (m_trail.size() < 2)
        return;
    glLineWidth(2.0f);
    glBegin(GL_LINE_STRIP);
    const double newest = double(m_trail.size() - 1);
    for (size_t i = 0; i < m_trail.size(); ++i) {
        glColor4d(m_followedColour.redF(), m_followedColour.greenF(), m_followedColour.blueF(),
                  double(i) / newest);
        glVertex2d(m_trail[i].x(), m_trail[i].y());
    }
    glEnd();
    glLineWidth(1.0f);
}

// Opaque, and half as large again as the others, so that it stands out among them; a
// textured quad, as the centres are drawn.
void SimulationViewer::drawFollowedElectron()
{
    if (m_followed < 0)
        return;
    const Electron &electron = m_simulation->electrons()[size_t(m_followed)];
    m_followedCorners.resize(8);
    ElectronSprites::putQuad(m_followedCorners.data(), electron.x, electron.y,
                             static_cast<GLfloat>(1.5 * m_electronRadius));
    glColor3d(m_followedColour.redF(), m_followedColour.greenF(), m_followedColour.blueF());
    m_electronSprites.drawQuads(m_followedCorners,
                                static_cast<float>(3.0 * m_electronRadius * pixelsPerUnit()));
}

// Drawn last and opaque: a centre covers the electrons beneath it. Blending an opaque
// colour changes nothing but the cost, so it is off meanwhile. All in one call: point
// sprites of their own sizes where the electrons are sprites or either image, one vertex a
// centre for a quad's four; textured quads otherwise, as OpenGL 1.1 offers them.
void SimulationViewer::drawCentres()
{
    const float largestDiameter = static_cast<float>(largestCentreDiameter());
    const bool points = (m_electronDrawing == ElectronDrawing::PointSprites
                         || m_electronDrawing == ElectronDrawing::Image
                         || m_electronDrawing == ElectronDrawing::CopiedImage)
        && m_electronSprites.drawsSizedPointOf(largestDiameter);
    fillCentres(points);
    glDisable(GL_BLEND);
    glColor3ub(GLubyte(centreColour.red()), GLubyte(centreColour.green()),
               GLubyte(centreColour.blue()));
    if (points)
        m_electronSprites.drawSizedPoints(m_centreCorners, largestDiameter);
    else
        m_electronSprites.drawQuads(m_centreCorners, largestDiameter);
    glEnable(GL_BLEND);
}

void SimulationViewer::fillCentres(bool points)
{
    const std::vector<Ion> &ions = m_simulation->ions();
    m_centreCorners.resize((points ? 3 : 8) * ions.size());
    GLfloat *corner = m_centreCorners.data();
    const double time = m_simulation->time();
    const double scale = pixelsPerUnit();
    for (const Ion &ion : ions) {
        const double radius = m_simulation->radiusAt(ion, time);
        corner = points ? ElectronSprites::putSizedPoint(corner, ion.x, ion.y,
                                                         static_cast<GLfloat>(2.0 * radius * scale))
                        : ElectronSprites::putQuad(corner, ion.x, ion.y, static_cast<GLfloat>(radius));
    }
}

void SimulationViewer::fillCentreDiscs(bool any)
{
    const std::vector<Ion> &ions = m_simulation->ions();
    m_centreDiscs.resize(any ? ions.size() : 0);
    const double time = m_simulation->time();
    for (std::size_t i = 0; i < m_centreDiscs.size(); ++i)
        m_centreDiscs[i] = {ions[i].x, ions[i].y, m_simulation->radiusAt(ions[i], time)};
}

double SimulationViewer::largestCentreDiameter() const
{
    const SimulationParams &params = m_simulation->params();
    return 2.0 * (params.ionRadius + std::abs(params.ionAmplitude)) * pixelsPerUnit();
}

double SimulationViewer::pixelsPerUnit() const
{
    return m_simulation->width() > 0.0 ? m_viewport[2] / m_simulation->width() : 0.0;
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
