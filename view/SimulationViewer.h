#ifndef SIMULATIONVIEWER_H
#define SIMULATIONVIEWER_H

#include <QGLWidget>

class QTimer;
class Simulation;

// OpenGL view of the Lorentz gas; keeps the box's aspect ratio and owns the timer
// that advances the model by 1/60 of model time every 16 ms.
class SimulationViewer : public QGLWidget
{
    Q_OBJECT

public:
    explicit SimulationViewer(QWidget *parent = nullptr);

    // Attaches the model (not owned: it belongs to the page); called once.
    void setSimulation(Simulation *simulation);
    Simulation *simulation() const { return m_simulation; }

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

private:
    // Size of the GL surface in device pixels, the size resizeGL() is given.
    QSize surfaceSize() const;
    void refitViewport();
    void drawDisc(double x, double y, double r);

    Simulation *m_simulation = nullptr;
    QTimer *timer;
    // Unit disc as a display list of this widget's context; 0 until the first disc is drawn.
    GLuint m_discList = 0;
};

#endif // SIMULATIONVIEWER_H
