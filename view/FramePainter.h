#ifndef FRAMEPAINTER_H
#define FRAMEPAINTER_H

#include <QColor>
#include <qopengl.h>

#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "BoxSplat.h"
#include "BoxViewport.h"
#include "DrawingChoice.h"
#include "DrawingWay.h"
#include "FollowedTrail.h"
#include "GlCapabilities.h"

class DiscTexture;
class Simulation;
class WorkerPool;

// Paints a frame of the gas with OpenGL in the ways a DrawingChoice names: the box, the
// electrons, the outline, the followed electron's trail, the centres, the followed electron
// itself, and the clear colour in the strip beside the box. It only carries the choice
// out; every call but the constructor needs the context of create() current.
class FramePainter
{
public:
    // The electron followed, if any, with its trail (oldest first) and its colour.
    struct Followed
    {
        int index;
        const std::deque<FollowedTrail::Point> &trail;
        QColor colour;
    };
    // The CPU's picture is shared out between the workers (not owned; none: the calling
    // thread alone).
    explicit FramePainter(WorkerPool *pictureWorkers);
    ~FramePainter();

    // Reads what the current context offers and makes the ways in it, with the widget's
    // clear colour; once per new context.
    void create(const QColor &clearColour);
    bool isCreated() const { return m_texture != nullptr; }
    // Those of the last context made; none before the first.
    const GlCapabilities &capabilities() const { return m_capabilities; }

    // The box's viewport with the strip beside it, and the box's size in model units;
    // whenever one of them changes.
    void setViewport(const BoxViewport &viewport, double boxWidth, double boxHeight);

    void paint(const Simulation &simulation, const DrawingChoice &choice,
               const DrawingLoad &load, double electronRadius, const Followed &followed);

private:
    void fillCentres(const Simulation &simulation);
    void drawOutline() const;
    void drawTrail(const Followed &followed) const;
    void drawFollowedElectron(const Simulation &simulation, const Followed &followed,
                              double electronRadius);
    void drawCentres(CentreDrawing way, const GasFrame &frame);
    void clearStrip() const;
    double pixelsPerUnit() const;

    BoxSplat m_picture;
    GlCapabilities m_capabilities;
    std::unique_ptr<DiscTexture> m_texture;
    // By ElectronDrawing's values, and the centres' by CentreDrawing's but InImage.
    std::array<std::unique_ptr<DrawingWay>, 5> m_electronWays;
    std::array<std::unique_ptr<DrawingWay>, 2> m_centreWays;
    QColor m_clearColour;
    // Sprites are not clipped at the viewport's edge as triangles are, and a scissor box
    // around the viewport lets llvmpipe's sprites through one row below it, so the strip is
    // filled after everything else.
    BoxViewport m_viewport;
    double m_boxWidth = 0.0;
    double m_boxHeight = 0.0;
    std::vector<BoxSplat::Disc> m_centres;
    std::vector<GLfloat> m_followedCorners;
};

#endif // FRAMEPAINTER_H
