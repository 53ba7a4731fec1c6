#ifndef SIMULATIONVIEWER_H
#define SIMULATIONVIEWER_H

#include <QGLWidget>

#include <optional>

#include "ElectronImage.h"
#include "ElectronSprites.h"

class QTimer;
class Simulation;

// OpenGL view of the Lorentz gas; keeps the box's aspect ratio and owns the timer
// that advances the model by 1/60 of model time every 16 ms. Where no OpenGL context can
// be made, it says so on standard error and in its own area, and the timer still drives
// the model.
class SimulationViewer : public QGLWidget
{
    Q_OBJECT

public:
    // How the electrons are drawn: one display-list disc each, all of them in one call as
    // point sprites or as textured quads, or drawn on the CPU into one image of the box. The
    // picture is the same within a few pixels along the discs' edges.
    enum class ElectronDrawing { Discs, PointSprites, TexturedQuads, Image };

    explicit SimulationViewer(QWidget *parent = nullptr);

    // Attaches the model (not owned: it belongs to the page); called once.
    void setSimulation(Simulation *simulation);
    Simulation *simulation() const { return m_simulation; }

    // The way in use: by default the image where the electrons' sprites would cover the
    // box about once over or more, point sprites where fewer; chosen when the context is set
    // up and whenever the viewport or the model changes. The image falls back to point
    // sprites where the context offers no texture of the viewport's size, point sprites to
    // textured quads where it has none. A chosen way (for comparisons and benchmarks) holds
    // for later contexts too, with the same fall-backs.
    ElectronDrawing electronDrawing() const { return m_electronDrawing; }
    void setElectronDrawing(ElectronDrawing drawing);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int w) const override;

public slots:
    void run(bool enabled);
    void step();

private slots:
    void setupViewport(int w, int h);
    void simulationChanged();

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The sentence shown in place of the gas where there is no OpenGL.
    static QString noOpenGLText();
    // Size of the GL surface in device pixels, the size resizeGL() is given.
    QSize surfaceSize() const;
    void refitViewport();
    ElectronDrawing cheaperElectronDrawing() const;
    void chooseElectronDrawing();
    void showWithoutOpenGL();
    void drawOutline(double width, double height);
    void drawElectrons();
    void drawCentres();
    static void setClearColour(const QColor &colour);
    void clearStrip();
    void drawDisc(double x, double y, double r);

    Simulation *m_simulation = nullptr;
    QTimer *timer;
    // Unit disc as a display list of this widget's context; 0 until the first disc is drawn
    // one at a time.
    GLuint m_discList = 0;
    ElectronSprites m_electronSprites;
    ElectronImage m_electronImage;
    // The centres' quads, eight coordinates each; kept between frames.
    std::vector<GLfloat> m_centreCorners;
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
};

#endif // SIMULATIONVIEWER_H
