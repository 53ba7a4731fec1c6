#include "FramePainter.h"

#include <algorithm>

#include "CopiedImage.h"
#include "DiscElectrons.h"
#include "DiscTexture.h"
#include "ImageElectrons.h"
#include "QuadCentres.h"
#include "QuadElectrons.h"
#include "Simulation.h"
#include "SpriteCentres.h"
#include "SpriteElectrons.h"

namespace {

void setClearColour(const QColor &colour)
{
    glClearColor(colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF());
}

// The width of each of the followed electron's two rings, pixels.
constexpr double RingPixels = 1.5;

bool coversBox(ElectronDrawing way)
{
    return way == ElectronDrawing::Image || way == ElectronDrawing::CopiedImage;
}

} // namespace

FramePainter::FramePainter(WorkerPool *pictureWorkers)
{
    m_picture.setWorkers(pictureWorkers);
}

FramePainter::~FramePainter() = default;

// A new context has no lists or textures of an earlier one: every way is made anew.
void FramePainter::create(const QColor &clearColour)
{
    m_capabilities = GlCapabilities::ofCurrentContext();
    m_texture = std::make_unique<DiscTexture>(m_capabilities);
    m_electronWays[int(ElectronDrawing::Discs)] = std::make_unique<DiscElectrons>();
    m_electronWays[int(ElectronDrawing::PointSprites)] = std::make_unique<SpriteElectrons>(*m_texture);
    m_electronWays[int(ElectronDrawing::TexturedQuads)] = std::make_unique<QuadElectrons>(*m_texture);
    m_electronWays[int(ElectronDrawing::Image)] =
        std::make_unique<ImageElectrons>(m_picture, m_capabilities);
    m_electronWays[int(ElectronDrawing::CopiedImage)] =
        std::make_unique<CopiedImage>(m_picture, m_capabilities);
    m_centreWays[int(CentreDrawing::SizedPoints)] = std::make_unique<SpriteCentres>(*m_texture);
    m_centreWays[int(CentreDrawing::TexturedQuads)] = std::make_unique<QuadCentres>(*m_texture);
    m_clearColour = clearColour;
    setClearColour(m_clearColour);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void FramePainter::setViewport(const BoxViewport &viewport, double boxWidth, double boxHeight)
{
    m_viewport = viewport;
    m_boxWidth = boxWidth;
    m_boxHeight = boxHeight;
    m_picture.setSize(viewport.box[2], viewport.box[3], boxWidth, boxHeight);
}

void FramePainter::paint(const Simulation &simulation, const DrawingChoice &choice,
                         const DrawingLoad &load, double electronRadius,
                         const Followed &followed)
{
    fillCentres(simulation);
    const GasFrame frame{simulation.electrons(),
                         electronRadius,
                         static_cast<float>(load.electronPixels),
                         m_centres,
                         static_cast<float>(load.largestCentrePixels),
                         pixelsPerUnit(),
                         m_boxWidth,
                         m_boxHeight,
                         choice.centres == CentreDrawing::InImage};
    // The image covers the whole box. Otherwise a clear of the whole buffer is the
    // renderer's quickest fill, far quicker than a rectangle or a clear of a part: the box's
    // black goes everywhere, and the strip is cleared at the end.
    if (!coversBox(choice.electrons)) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        setClearColour(m_clearColour);
    }
    // Blended, so overlapping electrons look brighter.
    glColor4d(1.0, 1.0, 1.0, 0.7);
    m_electronWays[int(choice.electrons)]->draw(frame);
    // The outline goes over the electrons: white over an electron is the white that an
    // electron blended over the outline gives, and the image of the box covers the box.
    drawOutline();
    drawTrail(followed);
    if (choice.centres != CentreDrawing::InImage)
        drawCentres(choice.centres, frame);
    drawFollowedElectron(simulation, followed, electronRadius);
    clearStrip();
}

void FramePainter::fillCentres(const Simulation &simulation)
{
    const std::vector<Ion> &ions = simulation.ions();
    m_centres.resize(ions.size());
    const double time = simulation.time();
    for (std::size_t i = 0; i < ions.size(); ++i)
        m_centres[i] = {ions[i].x, ions[i].y, simulation.radiusAt(ions[i], time)};
}

// A line along the box's edge would lie on the viewport's edge, where rasterizers light the
// pixels on either side of it, often those outside: each side is instead a rectangle one
// pixel wide that covers the box's outermost row or column of pixels, corners included.
void FramePainter::drawOutline() const
{
    const double width = m_boxWidth;
    const double height = m_boxHeight;
    const BoxViewport::Pixels &box = m_viewport.box;
    const double pixelX = box[2] > 0 ? width / box[2] : 0.0;
    const double pixelY = box[3] > 0 ? height / box[3] : 0.0;
    glColor3d(1.0, 1.0, 1.0);
    glRectd(0.0, 0.0, width, pixelY);
    glRectd(width - pixelX, 0.0, width, height);
    glRectd(0.0, height - pixelY, width, height);
    glRectd(0.0, 0.0, pixelX, height);
}

// From the oldest point, transparent, to the newest, in the followed electron's colour.
void FramePainter::drawTrail(const Followed &followed) const
{
    const std::deque<FollowedTrail::Point> &trail = followed.trail;
    if (trail.size() < 2)
        return;
    glLineWidth(2.0f);
    glBegin(GL_LINE_STRIP);
    const double newest = double(trail.size() - 1);
    for (size_t i = 0; i < trail.size(); ++i) {
        glColor4d(followed.colour.redF(), followed.colour.greenF(), followed.colour.blueF(),
                  double(i) / newest);
        glVertex2d(trail[i].x, trail[i].y);
    }
    glEnd();
    glLineWidth(1.0f);
}

// Above the centres, opaque and larger than the others, at least 10 pixels across, in a
// black ring inside a white one, so that it shows on the black box, on white electrons and
// on the blue centres alike; textured quads, as the centres may be drawn.
void FramePainter::drawFollowedElectron(const Simulation &simulation, const Followed &followed,
                                        double electronRadius)
{
    if (followed.index < 0)
        return;
    const Electron &electron = simulation.electrons()[size_t(followed.index)];
    const double pixels = pixelsPerUnit();
    if (pixels <= 0.0)
        return;
    const double core = std::max(1.5 * electronRadius * pixels, 5.0);
    const struct
    {
        double radius;  // pixels
        QColor colour;
    } rings[] = {{core + 2.0 * RingPixels, Qt::white}, {core + RingPixels, Qt::black}, {core, followed.colour}};
    m_followedCorners.resize(8);
    for (const auto &ring : rings) {
        DiscTexture::putQuad(m_followedCorners.data(), electron.x, electron.y,
                             static_cast<GLfloat>(ring.radius / pixels));
        glColor3d(ring.colour.redF(), ring.colour.greenF(), ring.colour.blueF());
        m_texture->drawQuads(m_followedCorners, static_cast<float>(2.0 * ring.radius));
    }
}

// Drawn last and opaque: a centre covers the electrons beneath it. Blending an opaque
// colour changes nothing but the cost, so it is off meanwhile.
void FramePainter::drawCentres(CentreDrawing way, const GasFrame &frame)
{
    glDisable(GL_BLEND);
    glColor3ub(GLubyte(qRed(centreColour)), GLubyte(qGreen(centreColour)),
               GLubyte(qBlue(centreColour)));
    m_centreWays[int(way)]->draw(frame);
    glEnable(GL_BLEND);
}

void FramePainter::clearStrip() const
{
    const BoxViewport::Pixels &strip = m_viewport.strip;
    glScissor(strip[0], strip[1], strip[2], strip[3]);
    glEnable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

double FramePainter::pixelsPerUnit() const
{
    return m_boxWidth > 0.0 ? m_viewport.box[2] / m_boxWidth : 0.0;
}
