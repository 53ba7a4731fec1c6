#include <QtTest>

#include <QPushButton>
#include <QScreen>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>

#include "ApplicationSetUp.h"
#include "ModelFixtures.h"
#include "Presentation.h"
#include "Simulation.h"
#include "SimulationViewer.h"

// The view where no OpenGL context can be made: Qt's X11 platform is started without any
// OpenGL integration, as on an X server without GLX or EGL.
namespace {

const SimulationParams startUpParams = pageParams(12, 10, 64.5, 1000);

const QRect onScreen(0, 0, 400, 300);

QImage screenArea(const QWidget &widget)
{
    const QPoint corner = widget.mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, corner.x(), corner.y(), widget.width(), widget.height())
        .toImage();
}

bool near(QRgb a, QRgb b)
{
    const int tolerance = 3;
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

void expectTheLineOnStandardError()
{
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^OpenGL is unavailable.*install.*Mesa.*$"));
}

} // namespace

class TestNoOpenGL : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void saysWhatToInstall();
    void sentenceInPlaceOfTheGas();
    void pageRunsWithoutTheView();
};

// Texts in the program's face, whatever face the machine's default is: the pixels and widths
// below depend on it.
void TestNoOpenGL::initTestCase()
{
    QApplication::setFont(interfaceFont(QApplication::font()));
}

void TestNoOpenGL::saysWhatToInstall()
{
    expectTheLineOnStandardError();
    SimulationViewer viewer;
    QVERIFY(!viewer.isValid());
}

// The area shows the window colour with the sentence in its middle, and nothing of what
// was on the screen there before.
void TestNoOpenGL::sentenceInPlaceOfTheGas()
{
    {
        QWidget before;
        QPalette red;
        red.setColor(QPalette::Window, Qt::red);
        before.setPalette(red);
        before.setAutoFillBackground(true);
        before.setGeometry(onScreen);
        before.show();
        QVERIFY(QTest::qWaitForWindowExposed(&before));
        QTest::qWait(50);
    }
    Simulation simulation(startUpParams, nullptr);
    expectTheLineOnStandardError();
    SimulationViewer viewer;
    viewer.setSimulation(&simulation);
    viewer.setGeometry(onScreen);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    viewer.step();
    QTest::qWait(100);

    const QImage area = screenArea(viewer);
    QCOMPARE(area.size(), onScreen.size());
    const QRgb window = viewer.palette().window().color().rgb();
    const QRgb text = viewer.palette().windowText().color().rgb();
    const int margin = viewer.fontMetrics().height();
    int textPixels = 0;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            const QRgb pixel = area.pixel(x, y);
            const bool edge = x < margin || y < margin || x >= area.width() - margin
                || y >= area.height() - margin;
            if (edge)
                QVERIFY2(near(pixel, window), qPrintable(QString("(%1, %2)").arg(x).arg(y)));
            else if (near(pixel, text))
                ++textPixels;
            else
                QVERIFY2(!near(pixel, qRgb(255, 0, 0)), "stale pixels");
        }
    }
    // Letters, more than a few: at least a line of them.
    QVERIFY2(textPixels > 200, qPrintable(QString("%1 pixels of text").arg(textPixels)));
}

// The timer still drives the model and the plots are fed.
void TestNoOpenGL::pageRunsWithoutTheView()
{
    expectTheLineOnStandardError();
    Presentation page;
    page.resize(1024, 768);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *viewer = page.findChild<SimulationViewer *>("simViewer");
    QVERIFY(viewer && !viewer->isValid());
    QwtPlotCurve *mean = nullptr;
    for (QwtPlot *plot : page.findChildren<QwtPlot *>()) {
        const QwtPlotItemList curves = plot->itemList(QwtPlotItem::Rtti_PlotCurve);
        if (!curves.isEmpty())
            mean = static_cast<QwtPlotCurve *>(curves.first());
    }
    QVERIFY(mean);

    page.findChild<QPushButton *>("btnRun")->click();
    QTRY_VERIFY(mean->dataSize() >= 2);
    QVERIFY(viewer->simulation()->time() >= 1.0);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    QApplication application(argc, argv);
    TestNoOpenGL test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_noopengl.moc"
