#ifndef SIMULATIONVIEWER_H
#define SIMULATIONVIEWER_H

#include <QGLWidget>
#include <QPointF>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "ElectronImage.h"
#include "ElectronSprites.h"
#include "Pace.h"

class QTimer;
class Simulation;
class WorkerPool;

// OpenGL view of the Lorentz gas; keeps the box's aspect ratio and owns the timer whose
// 16 ms ticks advance the model in steps of 1/60 of model time, as many a tick as the pace
// asks. One electron may be followed: a click on it (or setFollowedElectron) picks it, and
// it is drawn in a colour of its own with its path over the last TrailTime units of model
// time as a line that fades out. Where no OpenGL context can be made, it says so on
// standard error and in its own area, and the timer still drives the model.
class SimulationViewer : public QGLWidget
{
    Q_OBJECT

public:
    // How the electrons are drawn: one display-list disc each, all of them in one call as
    // point sprites or as textured quads, or drawn on the CPU into one image of the box,
    // shown as a textured quad or copied into the framebuffer with the centres in it. The
    // picture is the same within a few pixels along the discs' edges.
    enum class ElectronDrawing { Discs, PointSprites, TexturedQuads, Image, CopiedImage };

    explicit SimulationViewer(QWidget *parent = nullptr);
    ~SimulationViewer() override;

    // Attaches the model (not owned: it belongs to the page); called once.
    void setSimulation(Simulation *simulation);
    Simulation *simulation() const { return m_simulation; }

    // The way in use: by default the copied image where the sprites of the electrons and
    // the centres would cost llvmpipe more than the copy, point sprites where less; where
    // the context cannot copy, the image as a quad where the electrons' sprites would cover
    // the box about once over or more, point sprites where less. Chosen when the context is
    // set up and whenever the viewport or the model changes. The copied image falls back to the quad, the quad to
    // point sprites where the context offers no texture of the viewport's size, point
    // sprites to textured quads where it has none. A chosen way (for comparisons and
    // benchmarks) holds for later contexts too, with the same fall-backs.
    ElectronDrawing electronDrawing() const { return m_electronDrawing; }
    void setElectronDrawing(ElectronDrawing drawing);

    // How many of `steps` steps of dt the next call of the model's advance() may make (1 to
    // steps), so that whoever watches advanced() sees the model after every step it needs;
    // without a limit a tick's steps go in one call. Steps are the same bit for bit however
    // they are split.
    using StepLimit = std::function<int(double dt, int steps)>;
    void setStepLimit(StepLimit limit) { m_stepLimit = std::move(limit); }

    // x1 (a step every tick) at construction.
    const Pace &pace() const { return m_pace; }
    void setPace(const Pace &pace);

    static constexpr double TrailTime = 3.0;
    // The index of the followed electron, -1 for none; every rebuild of the model ends it.
    int followedElectron() const { return m_followed; }
    // Its positions after each step since it was picked, the last TrailTime of them, oldest first.
    const std::deque<QPointF> &trail() const { return m_trail; }
    void setFollowedColour(const QColor &colour) { m_followedColour = colour; }
    // The electron drawn nearest to a point of the widget (logical pixels), within a few
    // pixels; -1 where there is none.
    int electronAt(const QPoint &position) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int w) const override;

public slots:
    void run(bool enabled);
    // One tick: the pace's steps, or none while a slow pace waits for its tick.
    void step();
    // Exactly one step, whatever the pace.
    void stepOnce();
    // -1, or an index beyond the electrons, ends following.
    void setFollowedElectron(int index);

signals:
    void followedElectronChanged(int index);
    // After the steps of a tick, or of stepOnce(); not for a tick that made none.
    void stepped();

private slots:
    void setupViewport(int w, int h);
    void simulationChanged();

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
    // Size of the GL surface in device pixels, the size resizeGL() is given.
    QSize surfaceSize() const;
    void refitViewport();
    void advanceSteps(int steps);
    void extendTrail();
    void chooseThreadCount();
    ElectronDrawing cheaperElectronDrawing() const;
    void chooseElectronDrawing();
    void showWithoutOpenGL();
    void drawOutline(double width, double height);
    // True where the centres came with the electrons.
    bool drawElectrons();
    void drawTrail();
    void drawFollowedElectron();
    void drawCentres();
    // The centres' sized points (three coordinates each) or quads (eight) at the model's time.
    void fillCentres(bool points);
    // The centres as discs of their radii at the model's time, for the CPU's image; none
    // unless `any`.
    void fillCentreDiscs(bool any);
    double pixelsPerUnit() const;
    // In pixels, at the pulsation's largest.
    double largestCentreDiameter() const;
    static void setClearColour(const QColor &colour);
    void clearStrip();
    void drawDisc(double x, double y, double r);

    Simulation *m_simulation = nullptr;
    QTimer *timer;
    // Unit disc as a display list of this widget's context; 0 until the first disc is drawn
    // one at a time.
    GLuint m_discList = 0;
    ElectronSprites m_electronSprites;
    // Share out the CPU's image where the process has two cores or more.
    std::unique_ptr<WorkerPool> m_imageWorkers;
    ElectronImage m_electronImage;
    // The centres' points or quads; kept between frames.
    std::vector<GLfloat> m_centreCorners;
    std::vector<ElectronSplat::Disc> m_centreDiscs;
    // The way asked for by setElectronDrawing(), if any, and the way in use.
    std::optional<ElectronDrawing> m_requestedDrawing;
    ElectronDrawing m_electronDrawing = ElectronDrawing::PointSprites;
    // The box's viewport in window pixels (x, y from the bottom-left corner, width, height).
    GLint m_viewport[4] = {0, 0, 0, 0};
    // The rest of the widget; sprites are not clipped at the viewport's edge as triangles
    // are, and a scissor box around the viewport lets llvmpipe's sprites through one row
    // below it, so the strip is filled after the electrons.
    GLint m_strip[4] = {0, 0, 0, 0};
    // The palette's window colour when the context was set up.
    QColor m_clearColour;
    // Model units: 3, or more where that would be under 3 pixels across.
    double m_electronRadius = 3.0;
    Pace m_pace = Pace::choices()[Pace::NormalChoice];
    int m_ticksWaited = 0;  // ticks since the last step at a slow pace
    StepLimit m_stepLimit;
    int m_followed = -1;
    std::deque<QPointF> m_trail;
    QColor m_followedColour = Qt::black;
    std::vector<GLfloat> m_followedCorners;  // its quad, kept between frames
};

#endif // SIMULATIONVIEWER_H
