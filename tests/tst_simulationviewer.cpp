#include <QtTest>

#include <QTimer>
#include <algorithm>
#include <cmath>

#include "BoxSplat.h"
#include "ElectronSize.h"
#include "ModelFixtures.h"
#include "Pace.h"
#include "Pi.h"
#include "Simulation.h"
#include "SimulationViewer.h"
#include "UnitDisc.h"
#include "WorkerPool.h"

namespace {

// The page's start-up record.
const SimulationParams startUpParams = pageParams(12, 10, 64.5, 1000);

// A 600 x 400 box (aspect 1.5) without electrons.
const SimulationParams wideBoxParams = pageParams(6, 4, 100.0, 0);

// A 200 x 200 box with one centre in its middle (radius 30 +- 10, phase 0) and
// electrons that stand still, so the picture keeps the set-up's positions.
const double sceneSide = 200.0;
const double sceneRadius = 30.0;
SimulationParams sceneParams(uint32_t electrons)
{
    return SimulationParams{sceneSide, 1, 1, sceneRadius, 10.0, 3.0, 0, 0.0, electrons};
}

const QColor black(0, 0, 0);
const QColor white(255, 255, 255);
const QColor electronOnBlack(178, 178, 178);  // white at alpha 0.7 over black
const QColor centreBlue(76, 128, 255);        // (0.3, 0.5, 1.0)

// Lets a test paint into the back buffer and read that frame before any swap, and
// counts the frames painted.
class ProbeViewer : public SimulationViewer
{
public:
    int paints = 0;

    QImage render()
    {
        setAutoBufferSwap(false);
        updateGL();
        return grabFrameBuffer();
    }

protected:
    void paintGL() override
    {
        SimulationViewer::paintGL();
        ++paints;
    }
};

bool showAt(QWidget &widget, int w, int h)
{
    widget.resize(w, h);
    widget.show();
    return QTest::qWaitForWindowExposed(&widget);
}

// Pixel under the model point (x, y) with the viewport at the window's bottom-left
// corner and `scale` pixels per model unit.
QColor pixelAt(const QImage &frame, double x, double y, double scale = 1.0)
{
    return frame.pixelColor(int(std::floor(x * scale)),
                            frame.height() - 1 - int(std::floor(y * scale)));
}

bool sameColour(const QColor &a, const QColor &b)
{
    const int tolerance = 3;
    return std::abs(a.red() - b.red()) <= tolerance
        && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

QByteArray describe(const QColor &actual, const QColor &expected, double x, double y)
{
    return QString("at (%1, %2): %3 instead of %4")
        .arg(x).arg(y).arg(actual.name(), expected.name()).toUtf8();
}

#define COMPARE_SCALED_PIXEL(frame, scale, x, y, expected)                        \
    QVERIFY2(sameColour(pixelAt(frame, x, y, scale), expected),                   \
             describe(pixelAt(frame, x, y, scale), expected, x, y).constData())
#define COMPARE_PIXEL(frame, x, y, expected) COMPARE_SCALED_PIXEL(frame, 1.0, x, y, expected)

double distanceToElectrons(const Simulation &simulation, double x, double y,
                           const Electron *skip = nullptr)
{
    double nearest = INFINITY;
    for (const Electron &e : simulation.electrons()) {
        if (&e != skip)
            nearest = std::min(nearest, std::hypot(e.x - x, e.y - y));
    }
    return nearest;
}

QRect currentViewport()
{
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    return QRect(v[0], v[1], v[2], v[3]);
}

// The box's pixels in a frame (rows from the top) of a widget whose viewport is `viewport`.
QRect boxInFrame(const QRect &viewport, const QImage &frame)
{
    return QRect(viewport.x(), frame.height() - viewport.y() - viewport.height(),
                 viewport.width(), viewport.height());
}

int largestChannelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

} // namespace

Q_DECLARE_METATYPE(SimulationParams)
Q_DECLARE_METATYPE(ElectronDrawing)

class TestSimulationViewer : public QObject
{
    Q_OBJECT

private slots:
    void electronSize_data();
    void electronSize();
    void followedElectronStandsOut();
    void viewportKeepsAspect_data();
    void viewportKeepsAspect();
    void viewportFollowsResizeAndModel();
    void sizeHints_data();
    void sizeHints();
    void runControlsTimer();
    void timerAdvancesBySixtiethPerTick();
    void frameShownAfterEachPaint();
    void withoutModelOnlyClearColour();
    void pictureColours_data();
    void pictureColours();
    void centreCoversElectron_data();
    void centreCoversElectron();
    void centreRadiusFollowsModelTime_data();
    void centreRadiusFollowsModelTime();
    void everyViewerDrawsDiscs();
    void oneCallMatchesDiscs_data();
    void oneCallMatchesDiscs();
    void splatCoversPixelCentresInside();
    void splatGreyFollowsOverlaps();
    void splatForWindowTurnsGreyOver();
    void defaultDrawingFollowsCost_data();
    void defaultDrawingFollowsCost();
    void outlineOnFourSides_data();
    void outlineOnFourSides();
    void repaintRequested_data();
    void repaintRequested();
    void followedElectronAndTrail();
    void changeOfPaceCountsTicksAnew();
    void clockTicksKeepToTheModelsShare_data();
    void clockTicksKeepToTheModelsShare();
    void clickPicksElectron();
    void electronsAtLeastThreePixels_data();
    void electronsAtLeastThreePixels();
};

void TestSimulationViewer::viewportKeepsAspect_data()
{
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<QRect>("viewport");

    QTest::newRow("wider, strip at the right") << QSize(900, 400) << QRect(0, 0, 600, 400);
    QTest::newRow("taller, strip at the bottom") << QSize(600, 800) << QRect(0, 400, 600, 400);
    QTest::newRow("one pixel narrower") << QSize(599, 400) << QRect(0, 1, 599, 399);
    QTest::newRow("equal aspect") << QSize(1200, 800) << QRect(0, 0, 1200, 800);
    QTest::newRow("height 0") << QSize(600, 0) << QRect(0, 0, 0, 0);
}

void TestSimulationViewer::viewportKeepsAspect()
{
    QFETCH(QSize, widget);
    QFETCH(QRect, viewport);
    Simulation simulation(wideBoxParams, nullptr);
    SimulationViewer viewer;
    viewer.setSimulation(&simulation);
    QVERIFY(viewer.isValid());

    viewer.makeCurrent();
    QVERIFY(QMetaObject::invokeMethod(&viewer, "setupViewport",
                                      Q_ARG(int, widget.width()), Q_ARG(int, widget.height())));
    QCOMPARE(currentViewport(), viewport);

    // glOrtho(0, 600, 0, 400, -1, 1), column-major; the driver keeps it in floats
    GLdouble m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    const GLdouble expected[16] = {2.0 / 600, 0, 0, 0, 0, 2.0 / 400, 0, 0,
                                   0, 0, -1, 0, -1, -1, 0, 1};
    for (int i = 0; i < 16; ++i) {
        QVERIFY2(std::abs(m[i] - expected[i]) < 1e-7,
                 qPrintable(QString("element %1: %2").arg(i).arg(m[i])));
    }
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    QCOMPARE(mode, GLint(GL_MODELVIEW));
}

void TestSimulationViewer::viewportFollowsResizeAndModel()
{
    Simulation simulation(wideBoxParams, nullptr);
    SimulationViewer viewer;
    viewer.setSimulation(&simulation);
    QVERIFY(showAt(viewer, 900, 400));
    viewer.makeCurrent();
    QCOMPARE(currentViewport(), QRect(0, 0, 600, 400));

    viewer.resize(600, 800);
    QTRY_COMPARE(viewer.size(), QSize(600, 800));
    viewer.makeCurrent();
    QCOMPARE(currentViewport(), QRect(0, 400, 600, 400));

    // A 400 x 400 box in the same widget: refitted without a resize, also when the
    // model changes while no context is current (as in a control's slot).
    SimulationParams square = wideBoxParams;
    square.ionColumns = 4;
    viewer.doneCurrent();
    simulation.setParams(square);
    viewer.makeCurrent();
    QCOMPARE(currentViewport(), QRect(0, 200, 600, 600));
}

void TestSimulationViewer::sizeHints_data()
{
    QTest::addColumn<bool>("attached");
    QTest::addColumn<SimulationParams>("params");
    QTest::addColumn<QSize>("sizeHint");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("heightForWidth");

    QTest::newRow("no model") << false << startUpParams << QSize(100, 100) << 500 << -1;
    QTest::newRow("start-up model") << true << startUpParams << QSize(774, 645) << 1000 << 833;
    // 152.1 x 101.4: both truncated toward zero
    QTest::newRow("fractional box") << true << pageParams(3, 2, 50.7, 0) << QSize(152, 101) << 100 << 66;
}

void TestSimulationViewer::sizeHints()
{
    QFETCH(bool, attached);
    QFETCH(SimulationParams, params);
    QFETCH(QSize, sizeHint);
    QFETCH(int, width);
    QFETCH(int, heightForWidth);
    Simulation simulation(params, nullptr);
    SimulationViewer viewer;
    if (attached)
        viewer.setSimulation(&simulation);

    QCOMPARE(viewer.minimumSizeHint(), QSize(100, 100));
    QCOMPARE(viewer.sizeHint(), sizeHint);
    QCOMPARE(viewer.heightForWidth(width), heightForWidth);
}

void TestSimulationViewer::runControlsTimer()
{
    Simulation simulation(startUpParams, nullptr);
    SimulationViewer viewer;
    viewer.setSimulation(&simulation);
    const QList<QTimer *> timers = viewer.findChildren<QTimer *>();
    QCOMPARE(timers.size(), 1);
    QTimer *timer = timers.first();
    QCOMPARE(timer->interval(), 16);
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    QVERIFY(!timer->isSingleShot());
    QVERIFY(!timer->isActive());

    viewer.run(false);
    QVERIFY(!timer->isActive());
    viewer.run(true);
    viewer.run(true);
    QVERIFY(timer->isActive());
    QCOMPARE(viewer.findChildren<QTimer *>().size(), 1);
    viewer.run(false);
    QVERIFY(!timer->isActive());
    QCOMPARE(simulation.time(), 0.0);
}

void TestSimulationViewer::timerAdvancesBySixtiethPerTick()
{
    Simulation simulation(startUpParams, nullptr);
    SimulationViewer viewer;
    viewer.setSimulation(&simulation);
    QSignalSpy advanced(&simulation, &Simulation::advanced);

    viewer.step();
    viewer.step();
    QCOMPARE(advanced.size(), 2);
    QVERIFY(simulation.time() == 1.0 / 60.0 + 1.0 / 60.0);

    viewer.run(true);
    QTRY_VERIFY(advanced.size() >= 5);
    viewer.run(false);
    double expected = 0.0;
    for (int tick = 0; tick < advanced.size(); ++tick)
        expected += 1.0 / 60.0;
    QVERIFY2(simulation.time() == expected,
             qPrintable(QString("time %1 after %2 ticks").arg(simulation.time(), 0, 'g', 17)
                            .arg(advanced.size())));
}

// The panel paints its plots on this signal, so it must come after the frame, once a paint.
void TestSimulationViewer::frameShownAfterEachPaint()
{
    Simulation simulation(startUpParams, nullptr);
    SimulationViewer viewer;
    viewer.setSimulation(&simulation);
    viewer.resize(400, 300);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QCoreApplication::processEvents();
    QSignalSpy shown(&viewer, &SimulationViewer::frameShown);
    viewer.step();
    QCOMPARE(shown.size(), 0);
    QTRY_COMPARE(shown.size(), 1);
    viewer.repaint();
    QCOMPARE(shown.size(), 2);
}

void TestSimulationViewer::withoutModelOnlyClearColour()
{
    ProbeViewer viewer;
    QVERIFY(showAt(viewer, 120, 90));
    viewer.step();
    viewer.run(true);
    QTest::qWait(40);
    viewer.run(false);
    QVERIFY(QMetaObject::invokeMethod(&viewer, "setupViewport", Q_ARG(int, 120), Q_ARG(int, 90)));
    QVERIFY(QMetaObject::invokeMethod(&viewer, "simulationChanged"));

    const QImage frame = viewer.render();
    const QColor clear = viewer.palette().window().color();
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x)
            COMPARE_PIXEL(frame, x, y, clear);
    }
}

// The centres come with the electrons in the copied image, and are drawn by OpenGL after them
// otherwise.
void addCentreDrawings()
{
    QTest::addColumn<ElectronDrawing>("drawing");
    QTest::newRow("copied image") << ElectronDrawing::CopiedImage;
    QTest::newRow("point sprites") << ElectronDrawing::PointSprites;
}

void TestSimulationViewer::pictureColours_data()
{
    addCentreDrawings();
}

void TestSimulationViewer::pictureColours()
{
    QFETCH(ElectronDrawing, drawing);
    Simulation simulation(sceneParams(300), nullptr);
    ProbeViewer viewer;
    viewer.setSimulation(&simulation);
    viewer.setElectronDrawing(drawing);
    QVERIFY(showAt(viewer, 300, 200));
    const QImage frame = viewer.render();
    const double middle = sceneSide / 2;

    // Box: a point away from the centre and from every electron.
    double freeY = 10.0;
    while (distanceToElectrons(simulation, middle, freeY) < 6.0)
        freeY += 1.0;
    QVERIFY(freeY < middle - sceneRadius - 5.0);
    COMPARE_PIXEL(frame, middle, freeY, black);

    COMPARE_PIXEL(frame, middle, middle, centreBlue);

    // An electron far from the others, the centre and the walls.
    const Electron *lone = nullptr;
    for (const Electron &e : simulation.electrons()) {
        const bool inside = std::min({e.x, e.y, sceneSide - e.x, sceneSide - e.y}) > 8.0;
        if (inside && std::hypot(e.x - middle, e.y - middle) > sceneRadius + 8.0
            && distanceToElectrons(simulation, e.x, e.y, &e) > 8.0) {
            lone = &e;
            break;
        }
    }
    QVERIFY(lone);
    COMPARE_PIXEL(frame, lone->x, lone->y, electronOnBlack);
    COMPARE_PIXEL(frame, lone->x + 1.5, lone->y - 1.5, electronOnBlack);
    COMPARE_PIXEL(frame, lone->x + 5.0, lone->y, black);

    // The top side shows in the viewport's last row, the right side in a column next to
    // the box's edge (each side in detail: outlineOnFourSides).
    for (double along : {20.0, 60.0, 140.0, 180.0}) {
        if (distanceToElectrons(simulation, along, sceneSide) > 4.0)
            COMPARE_PIXEL(frame, along, sceneSide - 0.5, white);
        if (distanceToElectrons(simulation, sceneSide, along) > 4.0) {
            const bool inner = sameColour(pixelAt(frame, sceneSide - 0.5, along), white);
            const bool outer = sameColour(pixelAt(frame, sceneSide + 0.5, along), white);
            QVERIFY2(inner || outer, qPrintable(QString("right side at y = %1").arg(along)));
        }
    }

    const QColor clear = viewer.palette().window().color();
    for (double y : {0.5, 100.0, 199.5}) {
        COMPARE_PIXEL(frame, sceneSide + 5.0, y, clear);
        COMPARE_PIXEL(frame, 299.5, y, clear);
    }
}

// Also over the followed electron, drawn larger, whose trail may cut across the centres.
void TestSimulationViewer::centreCoversElectron_data()
{
    QTest::addColumn<ElectronDrawing>("drawing");
    QTest::addColumn<bool>("followed");
    using Drawing = ElectronDrawing;
    QTest::newRow("copied image") << Drawing::CopiedImage << false;
    QTest::newRow("copied image, followed") << Drawing::CopiedImage << true;
    QTest::newRow("point sprites") << Drawing::PointSprites << false;
    QTest::newRow("point sprites, followed") << Drawing::PointSprites << true;
}

void TestSimulationViewer::centreCoversElectron()
{
    QFETCH(ElectronDrawing, drawing);
    QFETCH(bool, followed);
    // Three pixels per model unit, so the overlap of an electron with the centre
    // is several pixels wide.
    const double scale = 3.0;
    Simulation simulation(sceneParams(2000), nullptr);
    ProbeViewer viewer;
    viewer.setSimulation(&simulation);
    viewer.setElectronDrawing(drawing);
    QVERIFY(showAt(viewer, int(sceneSide * scale), int(sceneSide * scale)));
    const double middle = sceneSide / 2;
    const QColor orange(255, 160, 0);
    int followedIndex = -1;
    if (followed) {
        const std::vector<Electron> &electrons = simulation.electrons();
        const auto touching = std::find_if(electrons.begin(), electrons.end(), [middle](const Electron &e) {
            return std::hypot(e.x - middle, e.y - middle) <= 30.6;
        });
        QVERIFY(touching != electrons.end());
        followedIndex = int(touching - electrons.begin());
        viewer.setFollowedColour(orange);
        viewer.setFollowedElectron(followedIndex);
    }
    const QImage frame = viewer.render();
    // The followed electron goes over the centre, and hides what lies within its rings.
    double hidden = 0.0;
    if (followed) {
        const Electron &e = simulation.electrons()[size_t(followedIndex)];
        COMPARE_SCALED_PIXEL(frame, scale, e.x, e.y, orange);
        hidden = 3.0 * 3.0;  // its white ring's radius in model units, and more
    }

    // A point 28.8 from the centre lies inside its 20-gon (inner radius 29.6) and,
    // for an electron at most 30.6 away, less than 1.8 from that electron.
    const double spot = 28.8;
    int covered = 0;
    for (const Electron &e : simulation.electrons()) {
        const double dx = e.x - middle;
        const double dy = e.y - middle;
        const double d = std::hypot(dx, dy);
        if (d > 30.6)
            continue;
        const double x = middle + dx * spot / d;
        const double y = middle + dy * spot / d;
        if (followed) {
            const Electron &f = simulation.electrons()[size_t(followedIndex)];
            if (std::hypot(x - f.x, y - f.y) < hidden)
                continue;
        }
        COMPARE_SCALED_PIXEL(frame, scale, x, y, centreBlue);
        ++covered;
    }
    QVERIFY2(covered > 0, "no electron touches the centre in this set-up");
}

void TestSimulationViewer::centreRadiusFollowsModelTime_data()
{
    QTest::addColumn<ElectronDrawing>("drawing");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<double>("radius");

    using Drawing = ElectronDrawing;
    for (Drawing drawing : {Drawing::CopiedImage, Drawing::PointSprites}) {
        const char *name = drawing == Drawing::CopiedImage ? "copied image" : "point sprites";
        QTest::addRow("%s, time 0", name) << drawing << 0 << 30.0;
        QTest::addRow("%s, time 0.5, near the largest", name)
            << drawing << 30 << 30.0 + 10.0 * std::sin(1.5);
        QTest::addRow("%s, time 1.5, near the smallest", name)
            << drawing << 90 << 30.0 + 10.0 * std::sin(4.5);
    }
}

void TestSimulationViewer::centreRadiusFollowsModelTime()
{
    QFETCH(ElectronDrawing, drawing);
    QFETCH(int, ticks);
    QFETCH(double, radius);
    Simulation simulation(sceneParams(0), nullptr);
    ProbeViewer viewer;
    viewer.setSimulation(&simulation);
    viewer.setElectronDrawing(drawing);
    QVERIFY(showAt(viewer, 200, 200));
    for (int tick = 0; tick < ticks; ++tick)
        viewer.step();
    const QImage frame = viewer.render();

    const double middle = sceneSide / 2;
    for (int k = 0; k < 8; ++k) {
        const double angle = k * Pi / 4 + 0.1;
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        COMPARE_PIXEL(frame, middle + (radius - 2.0) * c, middle + (radius - 2.0) * s,
                      centreBlue);
        COMPARE_PIXEL(frame, middle + (radius + 2.0) * c, middle + (radius + 2.0) * s, black);
    }
}

// Every viewer has a context of its own, and display lists are not shared between
// contexts: a disc list kept from the first viewer would draw nothing in a later one.
void TestSimulationViewer::everyViewerDrawsDiscs()
{
    Simulation simulation(sceneParams(0), nullptr);
    const double middle = sceneSide / 2;
    for (int viewerIndex = 0; viewerIndex < 2; ++viewerIndex) {
        ProbeViewer viewer;
        viewer.setSimulation(&simulation);
        QVERIFY(showAt(viewer, 200, 200));
        const QImage frame = viewer.render();
        COMPARE_PIXEL(frame, middle, middle, centreBlue);
    }
}

void TestSimulationViewer::oneCallMatchesDiscs_data()
{
    QTest::addColumn<SimulationParams>("params");
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<ElectronDrawing>("drawing");

    using Drawing = ElectronDrawing;
    // About 35 pixels across, many of them over the box's edges.
    const SimulationParams large = pageParams(6, 5, 34.5, 1000);
    // About 3 pixels across.
    const SimulationParams small = pageParams(24, 20, 94.5, 10000);
    QTest::newRow("large, sprites") << large << QSize(1200, 900) << Drawing::PointSprites;
    QTest::newRow("large, quads") << large << QSize(1200, 900) << Drawing::TexturedQuads;
    QTest::newRow("large, sprites, strip below") << large << QSize(900, 1000)
                                                 << Drawing::PointSprites;
    QTest::newRow("large, quads, strip below") << large << QSize(900, 1000)
                                                 << Drawing::TexturedQuads;
    QTest::newRow("small, sprites") << small << QSize(1200, 900) << Drawing::PointSprites;
    QTest::newRow("small, quads") << small << QSize(1200, 900) << Drawing::TexturedQuads;
    QTest::newRow("large, image") << large << QSize(1200, 900) << Drawing::Image;
    QTest::newRow("large, image, strip below") << large << QSize(900, 1000) << Drawing::Image;
    QTest::newRow("small, image") << small << QSize(1200, 900) << Drawing::Image;
    // The page's heaviest setting in its full-screen viewer.
    QTest::newRow("heaviest, image") << pageParams(6, 5, 34.5, 10000) << QSize(844, 631)
                                     << Drawing::Image;
    // With the centres drawn on the CPU as well, against OpenGL's.
    QTest::newRow("large, copied image") << large << QSize(1200, 900) << Drawing::CopiedImage;
    QTest::newRow("large, copied image, strip below") << large << QSize(900, 1000)
                                                      << Drawing::CopiedImage;
    QTest::newRow("small, copied image") << small << QSize(1200, 900) << Drawing::CopiedImage;
    QTest::newRow("heaviest, copied image") << pageParams(6, 5, 34.5, 10000) << QSize(844, 631)
                                            << Drawing::CopiedImage;
}

// The same model drawn disc by disc and in one call: few pixels differ by more than 32
// levels (the discs' edges may fall on either side of a pixel centre), and the electrons
// over the box's edges do not reach the strip beside it.
void TestSimulationViewer::oneCallMatchesDiscs()
{
    QFETCH(SimulationParams, params);
    QFETCH(QSize, widget);
    QFETCH(ElectronDrawing, drawing);
    Simulation simulation(params, nullptr);
    for (int tick = 0; tick < 30; ++tick)
        simulation.advance(1.0 / 60.0);
    ProbeViewer viewer;
    viewer.setSimulation(&simulation);
    QVERIFY(showAt(viewer, widget.width(), widget.height()));

    viewer.setElectronDrawing(ElectronDrawing::Discs);
    const QImage discs = viewer.render();
    viewer.setElectronDrawing(drawing);
    const QImage oneCall = viewer.render();
    QCOMPARE(viewer.electronDrawing(), drawing);
    QCOMPARE(oneCall.size(), discs.size());
    viewer.makeCurrent();
    QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    const QRect box = boxInFrame(currentViewport(), discs);

    const QColor clear = viewer.palette().window().color();
    int differing = 0;
    int spilt = 0;
    for (int y = 0; y < discs.height(); ++y) {
        for (int x = 0; x < discs.width(); ++x) {
            const QRgb pixel = oneCall.pixel(x, y);
            if (largestChannelDifference(pixel, discs.pixel(x, y)) > 32)
                ++differing;
            if (!box.contains(x, y) && largestChannelDifference(pixel, clear.rgb()) > 0)
                ++spilt;
        }
    }
    const int boxPixels = box.width() * box.height();
    QVERIFY2(differing <= boxPixels / 1000,
             qPrintable(QString("%1 of %2 pixels differ").arg(differing).arg(boxPixels)));
    QCOMPARE(spilt, 0);
}

// One electron at random places and scales: the pixels counted are exactly those whose
// centre lies inside its 20-gon, tested point by point.
void TestSimulationViewer::splatCoversPixelCentresInside()
{
    QRandomGenerator random(21);
    for (int trial = 0; trial < 200; ++trial) {
        const int width = 20 + random.bounded(60);
        const int height = 20 + random.bounded(60);
        const double boxWidth = 10.0 + 40.0 * random.generateDouble();
        const double boxHeight = boxWidth * height / width * (0.98 + 0.04 * random.generateDouble());
        const double radius = 0.5 + 6.0 * random.generateDouble();
        const Electron electron{boxWidth * random.generateDouble(),
                                boxHeight * random.generateDouble(), 0.0, 0.0};
        BoxSplat splat;
        splat.setSize(width, height, boxWidth, boxHeight);
        const std::vector<std::uint8_t> &grey = splat.draw({electron}, radius);
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const double x = ((column + 0.5) / (width / boxWidth) - electron.x) / radius;
                const double y = ((row + 0.5) / (height / boxHeight) - electron.y) / radius;
                // Pixel centres within a hair of the rim may fall either way.
                const double hair = 1e-9;
                const bool inside = UnitDisc::halfWidth(y) >= std::abs(x) + hair;
                const bool outside = UnitDisc::halfWidth(y) < std::abs(x) - hair;
                const std::uint8_t pixel = grey[std::size_t(row) * width + column];
                if (inside)
                    QVERIFY2(pixel == 178, qPrintable(QString("trial %1: (%2, %3) not covered").arg(trial).arg(column).arg(row)));
                if (outside)
                    QVERIFY2(pixel == 0, qPrintable(QString("trial %1: (%2, %3) covered").arg(trial).arg(column).arg(row)));
            }
        }
    }
    // The half-width is the 20-gon's: its rim vertices lie on it.
    for (int k = 0; k <= UnitDisc::segments; ++k) {
        GLfloat x, y;
        UnitDisc::rimVertex(k, x, y);
        QVERIFY2(std::abs(UnitDisc::halfWidth(y) - std::abs(x)) < 1e-6, qPrintable(QString::number(k)));
        QVERIFY(UnitDisc::contains(0.999f * x, 0.999f * y));
    }
    QVERIFY(UnitDisc::halfWidth(1.001) < 0.0);
}

// White at alpha 0.7 blended over black once per electron: one electron gives the discs'
// grey, each more a lighter one, many (more than a byte counts) nearly white.
void TestSimulationViewer::splatGreyFollowsOverlaps()
{
    BoxSplat splat;
    splat.setSize(10, 10, 10.0, 10.0);
    const Electron electron{5.0, 5.0, 0.0, 0.0};
    QCOMPARE(int(splat.draw({}, 2.0)[55]), 0);
    QCOMPARE(int(splat.draw({electron}, 2.0)[55]), electronOnBlack.red());
    int previous = electronOnBlack.red();
    for (std::size_t n = 2; n <= 4; ++n) {
        const int grey = splat.draw(std::vector<Electron>(n, electron), 2.0)[55];
        QVERIFY2(grey > previous, qPrintable(QString("%1 electrons: %2").arg(n).arg(grey)));
        previous = grey;
    }
    for (std::size_t n : {8, 255, 256, 1000}) {
        const std::vector<std::uint8_t> &grey = splat.draw(std::vector<Electron>(n, electron), 2.0);
        QVERIFY2(grey[55] >= 254, qPrintable(QString("%1 electrons: %2").arg(n).arg(grey[55])));
        QCOMPARE(int(grey[0]), 0);
    }
}

// The window's picture is the grey one turned over, in opaque words, with the discs over it
// in their colour at exactly the pixels whose centres their 20-gons cover; electrons both
// smaller and larger than the blocks that the sum skips, over the picture's edges too.
void TestSimulationViewer::splatForWindowTurnsGreyOver()
{
    QRandomGenerator random(7);
    const int width = 203;
    const int height = 150;
    const double boxWidth = 101.5;
    const double boxHeight = 75.0;
    std::vector<Electron> electrons;
    for (int i = 0; i < 300; ++i)
        electrons.push_back({boxWidth * random.generateDouble(),
                             boxHeight * random.generateDouble(), 0.0, 0.0});
    const std::vector<BoxSplat::Disc> discs = {
        {30.0, 20.0, 6.3}, {70.2, 50.7, 11.0}, {100.0, 74.0, 4.0}, {50.0, 40.0, 0.0}};
    const std::uint32_t discColour = centreBlue.rgba();
    for (double radius : {0.9, 3.0, 8.0}) {
        BoxSplat splat;
        splat.setSize(width, height, boxWidth, boxHeight);
        const std::vector<std::uint8_t> grey = splat.draw(electrons, radius);
        // Twice: the first picture leaves nothing behind for the second.
        splat.drawForWindow(electrons, radius, discs, discColour);
        const std::vector<std::uint32_t> &window =
            splat.drawForWindow(electrons, radius, discs, discColour);
        QCOMPARE(window.size(), grey.size());
        // Shared out between threads, band by band: the same picture.
        WorkerPool workers(3);
        BoxSplat shared;
        shared.setWorkers(&workers);
        shared.setSize(width, height, boxWidth, boxHeight);
        QVERIFY(shared.drawForWindow(electrons, radius, discs, discColour) == window);
        QVERIFY(shared.draw(electrons, radius) == grey);
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const double x = (column + 0.5) * boxWidth / width;
                const double y = (row + 0.5) * boxHeight / height;
                bool inDisc = false;
                bool nearRim = false;
                for (const BoxSplat::Disc &disc : discs) {
                    if (disc.radius <= 0.0)
                        continue;
                    const double halfWidth = UnitDisc::halfWidth((y - disc.y) / disc.radius);
                    const double across = std::abs(x - disc.x) / disc.radius;
                    inDisc = inDisc || halfWidth >= across + 1e-9;
                    nearRim = nearRim || std::abs(halfWidth - across) < 1e-9;
                }
                if (nearRim)
                    continue;
                const std::uint8_t level = grey[std::size_t(row) * width + column];
                const std::uint32_t expected = inDisc ? discColour : 0xff000000u | level * 0x010101u;
                const std::uint32_t actual = window[std::size_t(height - 1 - row) * width + column];
                QVERIFY2(actual == expected,
                         qPrintable(QString("radius %1, (%2, %3): %4 instead of %5")
                                        .arg(radius).arg(column).arg(row)
                                        .arg(actual, 8, 16).arg(expected, 8, 16)));
            }
        }
    }
}

void TestSimulationViewer::defaultDrawingFollowsCost_data()
{
    QTest::addColumn<SimulationParams>("params");
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<ElectronDrawing>("drawing");

    using Drawing = ElectronDrawing;
    // About 25 pixels across: the sprites would cover the box five times over.
    QTest::newRow("heaviest") << pageParams(6, 5, 34.5, 10000) << QSize(844, 631)
                              << Drawing::CopiedImage;
    // 30 centres about 110 pixels across.
    QTest::newRow("few large") << pageParams(6, 5, 34.5, 100) << QSize(844, 631)
                               << Drawing::CopiedImage;
    // About 4 pixels across, and 480 centres.
    QTest::newRow("many small") << pageParams(24, 20, 94.5, 10000) << QSize(1200, 900)
                                << Drawing::CopiedImage;
    QTest::newRow("few small") << pageParams(24, 20, 94.5, 10) << QSize(1200, 900)
                               << Drawing::PointSprites;
    QTest::newRow("start-up, full screen") << PageSettings::startUpRecord() << QSize(844, 631)
                                           << Drawing::CopiedImage;
    QTest::newRow("start-up grid, 100 electrons")
        << pageParams(12, 10, 64.5, 100) << QSize(844, 631) << Drawing::PointSprites;
}

void TestSimulationViewer::defaultDrawingFollowsCost()
{
    QFETCH(SimulationParams, params);
    QFETCH(QSize, widget);
    QFETCH(ElectronDrawing, drawing);
    Simulation simulation(pageParams(12, 10, 64.5, 10), nullptr);
    ProbeViewer viewer;
    viewer.setSimulation(&simulation);
    QVERIFY(showAt(viewer, widget.width(), widget.height()));
    viewer.render();
    simulation.setParams(params);
    QCOMPARE(viewer.electronDrawing(), drawing);
}

void TestSimulationViewer::outlineOnFourSides_data()
{
    QTest::addColumn<SimulationParams>("params");
    QTest::addColumn<QSize>("widget");

    // The view's size on the page on a screen of 1280 x 1024 and of 1024 x 768.
    const QList<QPair<const char *, QSize>> screens{{"1280 x 1024", QSize(844, 580)},
                                                    {"1024 x 768", QSize(588, 452)}};
    const QList<QPair<const char *, SimulationParams>> grids{
        {"6 x 5 at 34.5", pageParams(6, 5, 34.5, 0)},
        {"12 x 10 at 64.5", pageParams(12, 10, 64.5, 0)},
        {"24 x 20 at 94.5", pageParams(24, 20, 94.5, 0)}};
    for (const auto &screen : screens) {
        for (const auto &g : grids) {
            QTest::addRow("%s, %s", screen.first, g.first) << g.second << screen.second;
        }
    }
}

// Each side lights the box's outermost row or column of pixels, not the one inside it
// and not the strip outside the box; so do the corners. Probed between the centres,
// where nothing else lies.
void TestSimulationViewer::outlineOnFourSides()
{
    QFETCH(SimulationParams, params);
    QFETCH(QSize, widget);
    Simulation simulation(params, nullptr);
    ProbeViewer viewer;
    viewer.setSimulation(&simulation);
    QVERIFY(showAt(viewer, widget.width(), widget.height()));
    const QImage frame = viewer.render();
    viewer.makeCurrent();
    const QRect box = boxInFrame(currentViewport(), frame);
    const QColor clear = viewer.palette().window().color();

    struct Side
    {
        const char *name;
        QPoint outermost;  // first pixel of the side's row or column
        QPoint inward;     // one pixel towards the box's inside
        QPoint along;      // one pixel along the side
        int cells;
        int pixels;
    };
    const int columns = params.ionColumns;
    const int rows = params.ionRows;
    const QList<Side> sides{
        {"left", box.topLeft(), QPoint(1, 0), QPoint(0, 1), rows, box.height()},
        {"right", box.topRight(), QPoint(-1, 0), QPoint(0, 1), rows, box.height()},
        {"top", box.topLeft(), QPoint(0, 1), QPoint(1, 0), columns, box.width()},
        {"bottom", box.bottomLeft(), QPoint(0, -1), QPoint(1, 0), columns, box.width()}};
    for (const QPoint &corner : {box.topLeft(), box.topRight(), box.bottomLeft(),
                                 box.bottomRight()}) {
        QVERIFY2(sameColour(frame.pixelColor(corner), white),
                 qPrintable(QString("corner (%1, %2)").arg(corner.x()).arg(corner.y())));
    }
    for (const Side &side : sides) {
        for (int cell = 1; cell < side.cells; ++cell) {
            const QPoint pixel = side.outermost + side.along * (cell * side.pixels / side.cells);
            const QString where = QString("%1 side at pixel (%2, %3)")
                                      .arg(side.name).arg(pixel.x()).arg(pixel.y());
            QVERIFY2(sameColour(frame.pixelColor(pixel), white), qPrintable(where));
            QVERIFY2(sameColour(frame.pixelColor(pixel + side.inward), black),
                     qPrintable(where + ", inside"));
            const QPoint outside = pixel - side.inward;
            if (frame.rect().contains(outside)) {
                QVERIFY2(sameColour(frame.pixelColor(outside), clear),
                         qPrintable(where + ", outside"));
            }
        }
    }
}

void TestSimulationViewer::repaintRequested_data()
{
    QTest::addColumn<bool>("changeModel");

    QTest::newRow("step()") << false;
    QTest::newRow("a change of the model") << true;
}

// Without the repaint a tick or a control change asks for, the running picture freezes.
void TestSimulationViewer::repaintRequested()
{
    QFETCH(bool, changeModel);
    Simulation simulation(sceneParams(10), nullptr);
    ProbeViewer viewer;
    viewer.setSimulation(&simulation);
    QVERIFY(showAt(viewer, 200, 200));
    QTRY_VERIFY(viewer.paints > 0);
    // Once the window's first exposures are painted, nothing repaints it by itself.
    QTest::qWait(100);
    viewer.paints = 0;
    QTest::qWait(100);
    QCOMPARE(viewer.paints, 0);

    if (changeModel)
        simulation.setParams(sceneParams(20));
    else
        viewer.step();
    QTRY_COMPARE(viewer.paints, 1);
}

// Three ticks waited at x1/4, then x1/2: the new pace waits its own two ticks for the next
// step, not one.
void TestSimulationViewer::changeOfPaceCountsTicksAnew()
{
    Simulation simulation(SimulationParams{200.0, 2, 2, 3.0, 1.0, 3.0, 1, 100.0, 1}, nullptr);
    ProbeViewer viewer;
    viewer.setSimulation(&simulation);
    QSignalSpy stepped(&viewer, &SimulationViewer::stepped);
    viewer.setPace(Pace{1, 4});
    for (int tick = 0; tick < 3; ++tick)
        viewer.step();
    QCOMPARE(stepped.count(), 0);
    viewer.setPace(Pace{1, 2});
    viewer.step();
    QCOMPARE(stepped.count(), 0);
    viewer.step();
    QCOMPARE(stepped.count(), 1);
    QCOMPARE(simulation.time(), 1.0 / 60.0);
}

void TestSimulationViewer::clockTicksKeepToTheModelsShare_data()
{
    QTest::addColumn<double>("shareMs");
    QTest::addColumn<int>("stepsPerTick");

    QTest::newRow("no share: one step a tick") << 0.0 << 1;
    QTest::newRow("ample share: the pace's 20") << 1000.0 << 20;
}

// The timer's ticks at x20 make the steps that fit in the model's share, at least one; the
// gas they leave is the gas of as many steps made at once.
void TestSimulationViewer::clockTicksKeepToTheModelsShare()
{
    QFETCH(double, shareMs);
    QFETCH(int, stepsPerTick);
    const SimulationParams params = pageParams(6, 5, 34.5, 300);
    Simulation simulation(params, nullptr);
    ProbeViewer viewer;
    viewer.setSimulation(&simulation);
    viewer.setPace(Pace{20, 1});
    viewer.setModelShare(shareMs);
    QSignalSpy stepped(&viewer, &SimulationViewer::stepped);
    viewer.run(true);
    QTRY_VERIFY(stepped.count() >= 5);
    viewer.run(false);
    const int steps = qRound(simulation.time() * 60.0);
    QCOMPARE(steps, stepped.count() * stepsPerTick);

    Simulation atOnce(params, nullptr);
    atOnce.advance(Tick, steps);
    QCOMPARE(simulation.time(), atOnce.time());
    QVERIFY(std::equal(simulation.electrons().begin(), simulation.electrons().end(),
                       atOnce.electrons().begin(), [](const Electron &a, const Electron &b) {
                           return a.x == b.x && a.y == b.y && a.vx == b.vx && a.vy == b.vy;
                       }));
}

// One electron among four small centres, followed: it is drawn opaque in its colour, and
// its trail holds its place after every step, the last TrailTime of them, fading from the
// oldest point to the newest.
void TestSimulationViewer::followedElectronAndTrail()
{
    const QColor orange(255, 160, 0);
    Simulation simulation(SimulationParams{200.0, 2, 2, 3.0, 1.0, 3.0, 1, 100.0, 1}, nullptr);
    Simulation alone(simulation.params(), nullptr);
    ProbeViewer viewer;
    viewer.setSimulation(&simulation);
    viewer.setFollowedColour(orange);
    QVERIFY(showAt(viewer, 400, 400));
    QSignalSpy changed(&viewer, &SimulationViewer::followedElectronChanged);
    viewer.setFollowedElectron(0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toInt(), 0);
    viewer.setPace(Pace{20, 1});
    std::vector<FollowedTrail::Point> path;
    for (int tick = 0; tick < 15; ++tick) {  // 300 steps, more than the trail's 180
        viewer.step();
        for (int i = 0; i < 20; ++i) {
            alone.advance(Tick);
            path.push_back({alone.electrons()[0].x, alone.electrons()[0].y});
        }
    }
    const std::deque<FollowedTrail::Point> &trail = viewer.trail();
    QCOMPARE(trail.size(), size_t(181));
    QVERIFY(std::equal(trail.begin(), trail.end(), path.end() - 181,
                       [](const FollowedTrail::Point &a, const FollowedTrail::Point &b) {
                           return a.x == b.x && a.y == b.y;
                       }));

    const QImage frame = viewer.render();
    const Electron &e = simulation.electrons()[0];
    COMPARE_PIXEL(frame, e.x, e.y, orange);
    // The trail's pixels, clear of the electron's rings, near the newest and at the oldest
    // point: bright, then faint.
    const FollowedTrail::Point newest = trail[trail.size() - 10];
    const FollowedTrail::Point oldest = trail[3];
    const QColor near = pixelAt(frame, newest.x, newest.y);
    const QColor far = pixelAt(frame, oldest.x, oldest.y);
    QVERIFY2(near.red() > 200 && far.red() < 60,
             qPrintable(near.name() + " new, " + far.name() + " old"));

    viewer.setFollowedElectron(-1);
    QVERIFY(viewer.trail().empty());
    QCOMPARE(changed.count(), 2);
    COMPARE_PIXEL(viewer.render(), e.x, e.y, electronOnBlack);

    viewer.setFollowedElectron(0);
    simulation.setParams(simulation.params());  // a rebuild ends following
    QCOMPARE(viewer.followedElectron(), -1);
    viewer.setFollowedElectron(5);  // beyond the electrons
    QCOMPARE(viewer.followedElectron(), -1);
}

// A click within a few pixels of an electron picks the nearest; one on empty space ends
// following.
void TestSimulationViewer::clickPicksElectron()
{
    Simulation simulation(pageParams(6, 5, 94.5, 10), nullptr);
    SimulationViewer viewer;
    viewer.setSimulation(&simulation);
    QVERIFY(showAt(viewer, 567, 473));  // a pixel per unit
    const Electron &e = simulation.electrons()[7];
    const QPoint onIt(int(e.x), int(viewer.height() - e.y));
    QTest::mouseClick(&viewer, Qt::LeftButton, {}, onIt + QPoint(3, -2));
    QCOMPARE(viewer.followedElectron(), 7);
    QTest::mouseClick(&viewer, Qt::RightButton, {}, QPoint(1, 1));
    QCOMPARE(viewer.followedElectron(), 7);

    QPoint empty;
    for (int x = 0; x < viewer.width() && empty.isNull(); x += 5) {
        for (int y = 0; y < viewer.height() && empty.isNull(); y += 5) {
            if (distanceToElectrons(simulation, x, viewer.height() - y) > 20.0)
                empty = QPoint(x, y);
        }
    }
    QTest::mouseClick(&viewer, Qt::LeftButton, {}, empty);
    QCOMPARE(viewer.followedElectron(), -1);
}

void TestSimulationViewer::electronsAtLeastThreePixels_data()
{
    QTest::addColumn<double>("spacing");
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<int>("least");  // pixels across an electron's widest row
    QTest::addColumn<int>("most");

    QTest::newRow("largest box, small view") << 94.5 << QSize(560, 470) << 3 << 4;
    QTest::newRow("natural size, 6 across as before") << 34.5 << QSize(828, 690) << 5 << 6;
}

// Twenty electrons, each at its own place between pixels, among small centres.
void TestSimulationViewer::electronsAtLeastThreePixels()
{
    QFETCH(double, spacing);
    QFETCH(QSize, widget);
    QFETCH(int, least);
    QFETCH(int, most);

    Simulation simulation(SimulationParams{spacing, 24, 20, 1.0, 0.5, 3.0, 1, 100.0, 20}, nullptr);
    ProbeViewer viewer;
    viewer.setSimulation(&simulation);
    QVERIFY(showAt(viewer, widget.width(), widget.height()));
    const QImage frame = viewer.render();
    const double scale = double(widget.width()) / simulation.width();
    for (const Electron &e : simulation.electrons()) {
        const double margin = 8.0 / scale;
        if (distanceToElectrons(simulation, e.x, e.y, &e) < margin || e.x < margin || e.y < margin
            || e.x > simulation.width() - margin || e.y > simulation.height() - margin)
            continue;
        const int column = int(std::floor(e.x * scale));
        const int row = frame.height() - 1 - int(std::floor(e.y * scale));
        int widest = 0;
        for (int y = row - 4; y <= row + 4; ++y) {
            int lit = 0;
            for (int x = column - 6; x <= column + 6; ++x)
                lit += frame.pixelColor(x, y) == electronOnBlack ? 1 : 0;
            widest = std::max(widest, lit);
        }
        QVERIFY2(widest >= least && widest <= most,
                 qPrintable(QString("%1 pixels at (%2, %3)").arg(widest).arg(e.x).arg(e.y)));
    }
}

void TestSimulationViewer::electronSize_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<int>("electrons");
    QTest::addColumn<double>("pixelsPerUnit");
    QTest::addColumn<double>("pixelsAcross");  // 0: as the rule of darkness gives it

    // The disc of 3 units where the box stays dark, 4 pixels across where that is more.
    QTest::newRow("start-up, natural size") << 12 << 64.5 << 1000 << 1.0 << 6.0;
    QTest::newRow("start-up, on a projector") << 12 << 64.5 << 1000 << 0.69 << 4.14;
    QTest::newRow("24x20 at 94.5, small") << 24 << 94.5 << 1000 << 0.236 << 4.0;
    QTest::newRow("no electrons") << 6 << 34.5 << 0 << 2.58 << 15.48;
    // Smaller where the discs would light half the box.
    QTest::newRow("6x5 at 34.5, 1 000") << 6 << 34.5 << 1000 << 2.58 << 0.0;
    QTest::newRow("6x5 at 34.5, 10 000") << 6 << 34.5 << 10000 << 2.58 << 0.0;
    QTest::newRow("12x10 at 34.5, 10 000") << 12 << 34.5 << 10000 << 1.29 << 0.0;
    // Never under 2 pixels across, whatever the box leaves dark.
    QTest::newRow("6x5 at 34.5, 10 000, tiny") << 6 << 34.5 << 10000 << 0.5 << 2.0;
}

// The rule leaves at least half of the box dark, as it expects it, and keeps the part's look
// wherever that already does.
void TestSimulationViewer::electronSize()
{
    QFETCH(int, columns);
    QFETCH(double, spacing);
    QFETCH(int, electrons);
    QFETCH(double, pixelsPerUnit);
    QFETCH(double, pixelsAcross);

    SimulationParams params{spacing, columns, columns * 5 / 6, 10.0, 5.0, 3.0, 1, 100.0, uint32_t(electrons)};
    const double width = columns * spacing;
    const double height = params.ionRows * spacing;
    const double radius = ElectronSize::radius(params, size_t(electrons), width, height, pixelsPerUnit);
    const double across = 2.0 * radius * pixelsPerUnit;
    if (pixelsAcross > 0.0)
        QVERIFY2(std::abs(across - pixelsAcross) < 1e-9, qPrintable(QString::number(across)));
    else
        QVERIFY2(across < 6.0 * pixelsPerUnit && across > 2.0, qPrintable(QString::number(across)));
    const double dark = ElectronSize::expectedDarkShare(params, size_t(electrons), width, height, pixelsPerUnit,
                                                        radius * pixelsPerUnit);
    if (across > ElectronSize::LeastPixels)
        QVERIFY2(dark >= 0.5, qPrintable(QString::number(dark)));
}

// The followed electron is larger than the others and ringed in black inside white, so that it
// shows on the black box and on white alike, over the centre it crosses.
void TestSimulationViewer::followedElectronStandsOut()
{
    const QColor orange(255, 160, 0);
    Simulation simulation(SimulationParams{200.0, 2, 2, 3.0, 1.0, 3.0, 1, 100.0, 1}, nullptr);
    ProbeViewer viewer;
    viewer.setSimulation(&simulation);
    viewer.setFollowedColour(orange);
    QVERIFY(showAt(viewer, 400, 400));
    viewer.setFollowedElectron(0);
    const QImage frame = viewer.render();
    const Electron &e = simulation.electrons()[0];
    // 1 pixel a unit, electrons 6 across: the core 5 pixels, each ring 1.5.
    COMPARE_PIXEL(frame, e.x + 4.0, e.y, orange);
    COMPARE_PIXEL(frame, e.x + 5.7, e.y, QColor(Qt::black));
    COMPARE_PIXEL(frame, e.x + 7.2, e.y, QColor(Qt::white));
    COMPARE_PIXEL(frame, e.x + 9.5, e.y, QColor(Qt::black));
    // A step draws its trail from the pick on.
    QCOMPARE(viewer.trail().size(), size_t(1));
    viewer.stepOnce();
    QCOMPARE(viewer.trail().size(), size_t(2));
}

QTEST_MAIN(TestSimulationViewer)
#include "tst_simulationviewer.moc"
