/*
 * Drives the whole simulation page through its widgets and checks the model, plots, labels and
 * layout that result. A helper struct builds the page, looks its parts up by object name and reads
 * the record the controls stand for, so a test can set a control and compare that record with the
 * model's. Steps are mostly made by calling the viewer directly, which leaves the event loop and
 * its timer out and makes the step count exact; tests of timing, layout or keys run the loop as
 * well. At normal pace sixty steps make one unit of model time, and samples fall at steps 1, 61,
 * 121 and so on, which most expected counts rest on. Nearly all tests build a page of their own;
 * the dark-box rows share one for each screen size.
 */
#include <QtTest>

#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSlider>
#include <QTimer>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_histogram.h>
#include <qwt_plot_intervalcurve.h>
#include <qwt_plot_marker.h>
#include <qwt_symbol.h>
#include <qwt_scale_widget.h>
#include <qwt_text_label.h>

#include "ApplicationSetUp.h"
#include "ModelFixtures.h"
#include "Pace.h"
#include "PaceMeter.h"
#include "PageSettings.h"
#include "Presentation.h"
#include "SampleCsv.h"
#include "SampleHistory.h"
#include "Simulation.h"
#include "SimulationStats.h"
#include "SimulationViewer.h"
#include "SpeedDistributionPlot.h"
#include "WidgetFixtures.h"

namespace {

// The record the page starts with: 1000 electrons, 12 x 10 centres 64.5 apart.
const SimulationParams startUpParams = pageParams(12, 10, 64.5, 1000);

// Turns a record into text so that a failed QCOMPARE prints both records in words. Doubles go
// through arg() with six significant digits, so a smaller difference does not show here.
QString describe(const SimulationParams &p)
{
    return QStringLiteral("distance %1, grid %2x%3, radius %4, amplitude %5, frequency %6, "
                          "phases %7, speed %8, electrons %9")
        .arg(p.ionDistance).arg(p.ionColumns).arg(p.ionRows).arg(p.ionRadius)
        .arg(p.ionAmplitude).arg(p.ionFrequency).arg(p.phaseMode).arg(p.electronSpeed)
        .arg(p.electronCount);
}

// Renders one state of the icon at a fixed size; QImage's comparison is then by pixels, which
// QIcon itself does not offer.
QImage iconImage(const QIcon &icon, QIcon::State state)
{
    return icon.pixmap(QSize(64, 64), QIcon::Normal, state).toImage();
}

// Loads the file through QIcon as well, so that it is scaled the same way as the button's icon and
// the two images can be equal.
QImage pictureAt64(const QString &path)
{
    return QIcon(path).pixmap(QSize(64, 64)).toImage();
}

// The page shown on screen, with its parts found by their object names.
struct Page
{
    // Has to stay the first member: members are initialised in the order of declaration, and the
    // lookups below search a page that must already be built. The pointers belong to the page's
    // object tree and end with it.
    Presentation page;
    SimulationViewer *viewer = page.findChild<SimulationViewer *>("simViewer");
    SimulationStats *stats = page.findChild<SimulationStats *>("simStats");
    QPushButton *run = page.findChild<QPushButton *>("btnRun");
    QPushButton *back = page.findChild<QPushButton *>("btnBack");
    QComboBox *electrons = page.findChild<QComboBox *>("cbElectronCount");
    QComboBox *grid = page.findChild<QComboBox *>("cbIonCount");
    QSlider *distance = page.findChild<QSlider *>("slIonDistance");
    QComboBox *pace = page.findChild<QComboBox *>("cbPace");
    QPushButton *stepButton = page.findChild<QPushButton *>("btnStep");
    QPushButton *fastest = page.findChild<QPushButton *>("btnFastest");
    QLabel *time = page.findChild<QLabel *>("lblTime");
    QLabel *meanSpeed = page.findChild<QLabel *>("lblMeanSpeed");
    QPushButton *hall = page.findChild<QPushButton *>("btnHall");

    // Returns false when the window is not exposed within Qt Test's time limit, so callers wrap it
    // in QVERIFY. Tests that need neither layout nor input leave it out.
    bool show()
    {
        page.resize(1280, 1000);
        page.show();
        return QTest::qWaitForWindowExposed(&page);
    }
    Simulation *model() const { return viewer->simulation(); }
    // Looked up by type alone, so it relies on the viewer having a single timer below it.
    QTimer *timer() const { return viewer->findChild<QTimer *>(); }

    // The record the controls stand for.
    SimulationParams paramsOfControls() const
    {
        // Fields that have no control keep their start-up values, so a comparison with the model
        // also catches a control that changes one of them.
        SimulationParams p = startUpParams;
        // The count is shown grouped, as "1 000" with a no-break space, which the Russian locale
        // reads as 1000; a plain toUInt() would fail on it and give 0.
        p.electronCount = QLocale(QLocale::Russian).toUInt(electrons->currentText());
        // "12x10" gives 12 columns and 10 rows. value() yields an empty string for a missing part,
        // hence 0 instead of an access out of range.
        const QStringList cells = grid->currentText().split('x');
        p.ionColumns = cells.value(0).toInt();
        p.ionRows = cells.value(1).toInt();
        // Comes last because spacingAt() is handed the record as filled in so far, with the count
        // and the grid already set.
        p.ionDistance = PageSettings::spacingAt(distance->value(), p);
        return p;
    }

    // Finds the first item of one Qwt type in the first plot that has any, or null. The cast is
    // unchecked: the rtti passed must be the one that belongs to Item.
    template<typename Item>
    Item *plotItem(int rtti) const
    {
        for (QwtPlot *plot : stats->findChildren<QwtPlot *>()) {
            const QwtPlotItemList items = plot->itemList(rtti);
            if (!items.isEmpty())
                return static_cast<Item *>(items.first());
        }
        return nullptr;
    }
    // Counts the points of the first curve in the plot's list, which Qwt keeps in z order, so the
    // mean's curve has to come before the followed electron's line there.
    size_t meanSamples() const
    {
        return plotItem<QwtPlotCurve>(QwtPlotItem::Rtti_PlotCurve)->dataSize();
    }
    // The followed electron's speed line: the curve drawn in the followed colour.
    const QwtPlotCurve *followedCurve() const
    {
        // The curve is recognised by its title, not its colour, so following() can check the
        // colour on its own.
        for (QwtPlotItem *item : stats->findChildren<QwtPlot *>().first()->itemList(QwtPlotItem::Rtti_PlotCurve)) {
            if (item->title().text() == "followed")
                return static_cast<QwtPlotCurve *>(item);
        }
        return nullptr;
    }
    // Writes the history into memory with the CSV writer, so two pages' samples can be compared as
    // bytes without any file.
    QByteArray samplesCsv() const
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        SampleCsv::writeSamples(buffer, stats->sampleHistory());
        return buffer.data();
    }
    // Puts one line for each electron in the model's order, so two gases with the same electrons
    // in a different order count as different.
    QByteArray electronsToLastBit() const
    {
        QByteArray all;
        for (const Electron &e : model()->electrons())
            all += fullPrecision(e) + '\n';
        return all;
    }
    size_t rangeSamples() const
    {
        return plotItem<QwtPlotIntervalCurve>(QwtPlotItem::Rtti_PlotIntervalCurve)->dataSize();
    }
    // Adds up the heights of the bins. With each electron counted in one bin the sum is the
    // electron count, which is what the tests compare it with; without bins it is 0.
    double histogramTotal() const
    {
        const auto *histogram = plotItem<QwtPlotHistogram>(QwtPlotItem::Rtti_PlotHistogram);
        double total = 0.0;
        for (size_t i = 0; i < histogram->dataSize(); ++i)
            total += histogram->sample(int(i)).value;
        return total;
    }
};

// Makes the window the active one, for its keys, as a window manager would; on one X server
// shared with other tests the server's focus may lie elsewhere.
void setControl(Page &p, const QString &control, int value)
{
    // Works through the widgets, so the change reaches the model by the page's own signals, and
    // setting the value already shown sends none. A name other than "electrons" and "grid" moves
    // the spacing slider.
    if (control == "electrons")
        p.electrons->setCurrentIndex(value);
    else if (control == "grid")
        p.grid->setCurrentIndex(value);
    else
        p.distance->setValue(value);
}

} // namespace

// Qt Test runs the private slots as tests, in the order declared; a slot ending in _data supplies
// the rows for its namesake and cleanupTestCase() runs once after the last.
class TestPresentation : public QObject
{
    Q_OBJECT

private slots:
    void startUpState();
    void startUpFollowsTheSettings();
    void focusOrder();
    void controls_data();
    void controls();
    void outOfRangeIndexFallsBack_data();
    void outOfRangeIndexFallsBack();
    void controlsCombine();
    void runButtonDrivesTimer();
    void rebuildWhileRunning_data();
    void rebuildWhileRunning();
    void backButtonOnlySignals();
    void randomControlChangesWhileRunning();
    void arrangement_data();
    void arrangement();
    void controlFonts_data();
    void controlFonts();
    void pacesGiveTheSameBits_data();
    void pacesGiveTheSameBits();
    void paceTicks_data();
    void paceTicks();
    void stepButton();
    void keys();
    void buttonsFromTheKeyboard_data();
    void buttonsFromTheKeyboard();
    void hallMode_data();
    void hallMode();
    void paceReached_data();
    void paceReached();
    void readOuts();
    void boxStaysDark_data();
    void boxStaysDark();
    void following();
    // The shared page outlives single rows, so it is released here, once the last test is done.
    void cleanupTestCase() { darkPage.reset(); }

private:
    // One page a screen size for the rows of boxStaysDark.
    std::unique_ptr<Page> darkPage;
};

// Pins the page as it first appears: its texts, the button's two pictures, a timer that exists but
// stands still, and the model behind it.
void TestPresentation::startUpState()
{
    Page p;
    QVERIFY(p.show());

    // The group separator is a no-break space; an ordinary one would not compare equal.
    QCOMPARE(p.electrons->currentText(), QString("1\u00a0000"));
    QCOMPARE(p.grid->currentText(), QString("12x10"));
    QCOMPARE(p.distance->value(), 2);
    QCOMPARE(p.run->text(), QString("Старт/Стоп"));
    QCOMPARE(p.back->text(), QString("Назад"));
    QCOMPARE(p.page.findChild<QLabel *>("lblElectronCount")->text(), QString("Кол-во электронов"));
    QCOMPARE(p.page.findChild<QLabel *>("lblIonCount")->text(), QString("Кол-во силовых центров"));
    QCOMPARE(p.page.findChild<QLabel *>("lblIonDistance")->text(),
             QString("Плотность размещения сил. центров"));
    QCOMPARE(p.electrons->count(), 4);
    QCOMPARE(p.grid->count(), 3);

    QVERIFY(!p.run->isChecked());
    QVERIFY(p.run->isCheckable());
    // Both states are compared with the resource files, so swapped pictures would fail too.
    QCOMPARE(iconImage(p.run->icon(), QIcon::Off), pictureAt64(":/img/play.png"));
    QCOMPARE(iconImage(p.run->icon(), QIcon::On), pictureAt64(":/img/stop.png"));
    QVERIFY(p.timer());
    QVERIFY(!p.timer()->isActive());

    const Simulation *model = p.model();
    QVERIFY(model);
    // The page is the model's parent and so deletes it.
    QCOMPARE(model->parent(), &p.page);
    QCOMPARE(describe(model->params()), describe(startUpParams));
    QCOMPARE(model->electrons().size(), size_t(1000));
    QCOMPARE(model->ions().size(), size_t(120));
    // 12 columns of 64.5 make 774 and 10 rows make 645; the viewer's size hint below is the same
    // box at one pixel a unit.
    QCOMPARE(model->width(), 774.0);
    QCOMPARE(model->height(), 645.0);
    QCOMPARE(model->time(), 0.0);
    QCOMPARE(p.viewer->sizeHint(), QSize(774, 645));
}

// The page ends its start-up on the settings' start-up record, with the electrons of the
// set-ups the batch command makes too, and its controls show the start-up choices: whatever
// the lists' first items, which a control's change signal would not fire for.
void TestPresentation::startUpFollowsTheSettings()
{
    Page p;
    Simulation replayed(PageSettings::firstRecord(), nullptr);
    // Takes a second model through the same sequence of records, from the first to the last, so
    // that its electrons, and not just its final record, can be held against the page's.
    PageSettings::replayStartUp([&replayed](const SimulationParams &record) { replayed.setParams(record); });
    QCOMPARE(describe(p.model()->params()), describe(PageSettings::startUpRecord()));
    // Compares the records themselves, since describe() rounds its numbers to six digits.
    QVERIFY(p.model()->params() == PageSettings::startUpRecord());
    // QCOMPARE leaves the test on a mismatch, so equal sizes here keep the index of the loop below
    // in range for both models.
    QCOMPARE(p.model()->electrons().size(), replayed.electrons().size());
    for (size_t i = 0; i < replayed.electrons().size(); ++i)
        QCOMPARE(fullPrecision(p.model()->electrons()[i]), fullPrecision(replayed.electrons()[i]));

    QCOMPARE(p.electrons->currentIndex(), PageSettings::StartElectronCount);
    QCOMPARE(p.grid->currentIndex(), PageSettings::StartGrid);
    QCOMPARE(p.distance->value(), PageSettings::StartSpacing);
    QCOMPARE(describe(p.paramsOfControls()), describe(PageSettings::startUpRecord()));
    QCOMPARE(p.electrons->count(), int(PageSettings::electronCounts().size()));
    QCOMPARE(p.grid->count(), int(PageSettings::grids().size()));
    // Grouped as every number on the page.
    QCOMPARE(p.electrons->itemText(3), QStringLiteral("10\u00a0000"));
    QCOMPARE(p.distance->maximum(), PageSettings::SpacingSteps);
}

// Tab goes through the controls in the order they were created.
void TestPresentation::focusOrder()
{
    Page p;
    const QStringList controls{"btnRun", "cbElectronCount", "cbIonCount", "slIonDistance",
                               "btnBack"};
    QStringList order;
    // The focus chain is a ring, so the walk from the run button ends when it comes back to it.
    // Widgets outside the list are passed over: the test fixes the relative order of these five
    // and lets others stand between them.
    QWidget *widget = p.run;
    do {
        if (controls.contains(widget->objectName()))
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != p.run);
    QCOMPARE(order, controls);
}

// Each row moves one control and states the full outcome. Slider position n stands for a spacing
// of 34.5 + 15 n, so 3 gives 79.5. Rows marked "current" pick the value already set, which must
// not rebuild the model.
void TestPresentation::controls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("value");
    QTest::addColumn<uint>("electrons");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("distance");
    QTest::addColumn<int>("rebuilds");

    QTest::newRow("electrons 10") << "electrons" << 0 << 10u << 12 << 10 << 64.5 << 1;
    QTest::newRow("electrons 100") << "electrons" << 1 << 100u << 12 << 10 << 64.5 << 1;
    QTest::newRow("electrons 1000, current") << "electrons" << 2 << 1000u << 12 << 10 << 64.5 << 0;
    QTest::newRow("electrons 10000") << "electrons" << 3 << 10000u << 12 << 10 << 64.5 << 1;
    QTest::newRow("grid 6x5") << "grid" << 0 << 1000u << 6 << 5 << 64.5 << 1;
    QTest::newRow("grid 12x10, current") << "grid" << 1 << 1000u << 12 << 10 << 64.5 << 0;
    QTest::newRow("grid 24x20") << "grid" << 2 << 1000u << 24 << 20 << 64.5 << 1;
    QTest::newRow("distance 0") << "distance" << 0 << 1000u << 12 << 10 << 34.5 << 1;
    QTest::newRow("distance 1") << "distance" << 1 << 1000u << 12 << 10 << 49.5 << 1;
    QTest::newRow("distance 2, current") << "distance" << 2 << 1000u << 12 << 10 << 64.5 << 0;
    QTest::newRow("distance 3") << "distance" << 3 << 1000u << 12 << 10 << 79.5 << 1;
    QTest::newRow("distance 4") << "distance" << 4 << 1000u << 12 << 10 << 94.5 << 1;
}

void TestPresentation::controls()
{
    QFETCH(QString, control);
    QFETCH(int, value);
    QFETCH(uint, electrons);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(double, distance);
    QFETCH(int, rebuilds);

    Page p;
    // Attached after the page is built, so the set-ups made during start-up are not counted.
    QSignalSpy rebuilt(p.model(), &Simulation::paramsChanged);
    setControl(p, control, value);

    // Starting from the start-up record means that a control which touched a field other than its
    // own would fail the comparison.
    SimulationParams expected = startUpParams;
    expected.electronCount = electrons;
    expected.ionColumns = columns;
    expected.ionRows = rows;
    expected.ionDistance = distance;
    QCOMPARE(describe(p.model()->params()), describe(expected));
    QCOMPARE(rebuilt.count(), rebuilds);
    QCOMPARE(p.model()->electrons().size(), size_t(electrons));
    QCOMPARE(p.model()->ions().size(), size_t(columns * rows));
    // For the 24x20 row this is 24 * 64.5 = 1548 wide and, below, 20 * 64.5 = 1290 high.
    QCOMPARE(p.model()->width(), columns * distance);
    QCOMPARE(p.model()->height(), rows * distance);
}

// An index outside the tables (a combo box cleared of its choice, say) gives the
// start-up choice rather than a stale or undefined one.
void TestPresentation::outOfRangeIndexFallsBack_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<int>("index");

    // The rows try both sides of each table: -1, which a combo box without a choice reports, and
    // the first index past the end, 4 for four counts and 3 for three grids.
    QTest::newRow("electrons -1") << QByteArray("setElectronCountValue") << -1;
    QTest::newRow("electrons 4") << QByteArray("setElectronCountValue") << 4;
    QTest::newRow("grid -1") << QByteArray("setIonCountValue") << -1;
    QTest::newRow("grid 3") << QByteArray("setIonCountValue") << 3;
}

void TestPresentation::outOfRangeIndexFallsBack()
{
    QFETCH(QByteArray, slot);
    QFETCH(int, index);

    Page p;
    // Both lists are moved off their start-up choices first. Otherwise a slot that ignored the bad
    // index and one that fell back to the start-up choice would leave the same record.
    p.electrons->setCurrentIndex(0);
    p.grid->setCurrentIndex(0);
    SimulationParams expected = p.model()->params();
    if (slot == "setElectronCountValue")
        expected.electronCount = 1000;
    else
        expected.ionColumns = 12, expected.ionRows = 10;

    // Calls the slot by name, as the bad index cannot be picked in the widget. The result is false
    // if no slot of that name takes an int; otherwise the slot has run by the time the call
    // returns.
    QVERIFY(QMetaObject::invokeMethod(&p.page, slot.constData(), Q_ARG(int, index)));
    QCOMPARE(describe(p.model()->params()), describe(expected));
}

// Changes several controls in a row, twice, to show that each keeps what the others have set
// instead of starting from the start-up record.
void TestPresentation::controlsCombine()
{
    Page p;
    p.electrons->setCurrentIndex(3);
    p.grid->setCurrentIndex(0);
    QCOMPARE(p.model()->electrons().size(), size_t(10000));
    QCOMPARE(p.model()->ions().size(), size_t(30));

    p.electrons->setCurrentIndex(1);
    p.grid->setCurrentIndex(2);
    p.distance->setValue(4);
    QCOMPARE(p.model()->params().ionDistance, 94.5);
    // 24 columns of 94.5 make 2268 and 20 rows make 1890, the largest box the page offers.
    QCOMPARE(p.model()->width(), 2268.0);
    QCOMPARE(p.model()->height(), 1890.0);
    QCOMPARE(p.viewer->sizeHint(), QSize(2268, 1890));
    QCOMPARE(describe(p.model()->params()), describe(p.paramsOfControls()));
}

// Uses real mouse clicks and the real timer, unlike the tests that call step() themselves.
void TestPresentation::runButtonDrivesTimer()
{
    Page p;
    QVERIFY(p.show());
    QTest::mouseClick(p.run, Qt::LeftButton);
    QVERIFY(p.run->isChecked());
    QVERIFY(p.timer()->isActive());
    QCOMPARE(p.timer()->interval(), 16);
    QTRY_VERIFY(p.model()->time() > 0.0);

    QTest::mouseClick(p.run, Qt::LeftButton);
    QVERIFY(!p.run->isChecked());
    QVERIFY(!p.timer()->isActive());
    // 50 ms is about three intervals of 16 ms, so a timer still running would have moved the
    // model's time by the comparison.
    const double stoppedAt = p.model()->time();
    QTest::qWait(50);
    QCOMPARE(p.model()->time(), stoppedAt);
    QCOMPARE(describe(p.model()->params()), describe(startUpParams));
}

void TestPresentation::rebuildWhileRunning_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("value");

    QTest::newRow("electrons") << "electrons" << 1;
    QTest::newRow("grid") << "grid" << 0;
    QTest::newRow("distance") << "distance" << 4;
}

// Checks that a rebuild clears the time and the plots but leaves the run going, first straight
// after the change and then once the timer has ticked again.
void TestPresentation::rebuildWhileRunning()
{
    QFETCH(QString, control);
    QFETCH(int, value);

    Page p;
    QVERIFY(p.show());
    p.run->setChecked(true);
    // These calls do not return to the event loop, so the running timer adds no ticks and exactly
    // 90 steps are made; samples fall at steps 1 and 61.
    for (int tick = 0; tick < 90; ++tick)  // 1.5 units of model time: two samples
        p.viewer->step();
    QCOMPARE(p.meanSamples(), size_t(2));
    QVERIFY(p.histogramTotal() > 0.0);

    setControl(p, control, value);
    // No events have been handled since the change, so the time must still be exactly 0 although
    // the timer is active.
    QCOMPARE(p.model()->time(), 0.0);
    QCOMPARE(p.meanSamples(), size_t(0));
    QCOMPARE(p.rangeSamples(), size_t(0));
    QCOMPARE(p.histogramTotal(), double(p.model()->electrons().size()));  // the set-up's speeds
    QVERIFY(p.run->isChecked());
    QVERIFY(p.timer()->isActive());
    QCOMPARE(describe(p.model()->params()), describe(p.paramsOfControls()));

    // Lets the event loop run until the timer's first tick. The first step after a rebuild takes a
    // sample and the next is due sixty steps later, so one sample is expected here.
    QTRY_VERIFY(p.model()->time() > 0.0);
    QCOMPARE(p.meanSamples(), size_t(1));
    QCOMPARE(p.histogramTotal(), double(p.model()->electrons().size()));
}

// The page just reports the click; leaving is up to whoever listens to the signal.
void TestPresentation::backButtonOnlySignals()
{
    Page p;
    QVERIFY(p.show());
    // A state away from start-up, 100 electrons and running, so that a reset by the back button
    // would be noticed.
    p.electrons->setCurrentIndex(1);
    p.run->setChecked(true);
    QSignalSpy backClicked(&p.page, &Presentation::backClicked);
    // Created after the electron count was changed, so any rebuild it counts comes from the
    // clicks.
    QSignalSpy rebuilt(p.model(), &Simulation::paramsChanged);

    QTest::mouseClick(p.back, Qt::LeftButton);
    QCOMPARE(backClicked.count(), 1);
    QTest::mouseClick(p.back, Qt::LeftButton);
    QCOMPARE(backClicked.count(), 2);

    QCOMPARE(rebuilt.count(), 0);
    QVERIFY(p.run->isChecked());
    QVERIFY(p.timer()->isActive());
    QCOMPARE(p.electrons->currentIndex(), 1);
    QCOMPARE(describe(p.model()->params()), describe(p.paramsOfControls()));
    QVERIFY(p.page.isVisible());
}

// Thousands of changes while the gas runs, in bursts of one to fifteen, as input events
// queue up between two passes of the event loop (timer ticks, repaints, statistics).
// A pass costs a few milliseconds of software rendering and 10000 electrons about 15 ms per
// rebuild, so that choice comes up once in a hundred changes and is left by the next one.
void TestPresentation::randomControlChangesWhileRunning()
{
    Page p;
    QVERIFY(p.show());
    p.run->setChecked(true);
    QSignalSpy ticks(p.model(), &Simulation::advanced);
    // The fixed seed repeats the same sequence of changes on each run, though where the timer's
    // ticks fall between them can still vary.
    QRandomGenerator random(20111);
    const int changes = 2000;
    bool manyElectrons = false;
    int burst = 0;
    for (int i = 0; i < changes; ++i) {
        // While 10000 electrons are set, the next change is again to the electron count, so the
        // slow choice does not linger through changes of grid and spacing.
        const int control = manyElectrons ? 0 : int(random.bounded(3));
        if (control == 0) {
            manyElectrons = random.bounded(100) == 0;
            p.electrons->setCurrentIndex(manyElectrons ? 3 : int(random.bounded(3)));
        } else if (control == 1) {
            p.grid->setCurrentIndex(int(random.bounded(3)));
        } else {
            p.distance->setValue(int(random.bounded(5)));
        }
        // With burst at n, n changes go by without events and the one after them handles what has
        // queued up; n runs from 0 to 14, which gives the one to fifteen changes. The first change
        // passes straight through, as burst starts at 0.
        if (burst-- > 0)
            continue;
        burst = int(random.bounded(15));
        // 20 ms is longer than the timer's 16 ms interval, so a tick falls due within the wait;
        // the other passes handle just what is pending.
        if (i % 200 == 0)
            QTest::qWait(20);
        else
            QCoreApplication::processEvents();
    }

    // Guards the test itself: without ticks in between, the changes would not have met a running
    // gas.
    QVERIFY(ticks.count() > 10);
    QVERIFY(p.timer()->isActive());
    QCOMPARE(describe(p.model()->params()), describe(p.paramsOfControls()));
    const SimulationParams &params = p.model()->params();
    QCOMPARE(p.model()->electrons().size(), size_t(params.electronCount));
    QCOMPARE(p.model()->ions().size(), size_t(params.ionColumns * params.ionRows));
    QCOMPARE(p.model()->width(), params.ionColumns * params.ionDistance);
    // The last change may have set the gas up anew, so this waits for it to move before the
    // electrons' places are checked against the box.
    QTRY_VERIFY(p.model()->time() > 0.0);
    for (const Electron &e : p.model()->electrons()) {
        QVERIFY(e.x >= 0.0 && e.x <= p.model()->width());
        QVERIFY(e.y >= 0.0 && e.y <= p.model()->height());
    }
}

void TestPresentation::arrangement_data()
{
    QTest::addColumn<QSize>("screen");

    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1280x1024") << QSize(1280, 1024);
}

// The view on the left, the controls on the right, the statistics panel below both, of
// fixed height (its hint, less what a small screen takes, never under 200 pixels); the histogram's title stays whole at ten thousand in one bin.
void TestPresentation::arrangement()
{
    QFETCH(QSize, screen);

    // The application font is shared by the whole process, so it is put back as soon as the page
    // is built and later tests start from the platform's font again.
    const QFont platformFont = QApplication::font();
    installApplicationFont();  // as the program starts
    Page p;
    QApplication::setFont(platformFont);
    p.electrons->setCurrentIndex(3);
    p.page.resize(screen);
    p.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    p.viewer->step();  // one sample: all 10000 electrons in one bin

    const QRect view = p.viewer->geometry();
    const QRect controls = p.page.findChild<QWidget *>("widget_2")->geometry();
    const QRect panel = p.stats->geometry();
    QVERIFY(view.right() < controls.left());
    QVERIFY(controls.right() <= p.page.width());
    QVERIFY(panel.top() > std::max(view.bottom(), controls.bottom()));
    QVERIFY(panel.left() <= view.left() && panel.right() >= controls.right());
    QCOMPARE(p.stats->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(p.stats->minimumHeight(), 200);
    QVERIFY(panel.height() >= 200 && panel.height() <= p.stats->sizeHint().height());

    // The panel's children are in the order they were added: the histogram is the last plot, the
    // speeds over time the first.
    auto *histogram = p.stats->findChildren<QwtPlot *>().last();
    QVERIFY(histogram->axisScaleDiv(QwtPlot::yLeft).upperBound() >= 10000.0);
    const QwtTextLabel *title = histogram->titleLabel();
    const QwtText text = title->text();
    const QRect room = title->contentsRect();
    // The lines as the title's flags break them; their height as the label lays them out.
    const int width = QFontMetrics(text.font())
        .boundingRect(QRect(0, 0, room.width(), 10 * room.height()), text.renderFlags(), text.text())
        .width();
    const double height = text.heightForWidth(room.width(), text.font());
    QVERIFY2(width <= room.width() && height <= room.height(),
             qPrintable(QString("%1x%2 needed, %3x%4 there").arg(width).arg(height)
                            .arg(room.width()).arg(room.height())));

    // One line, at ten thousand in one bin as at ten electrons.
    QVERIFY(room.height() < 2 * QFontMetrics(text.font()).lineSpacing());
    // Kept to compare after the switch to ten electrons. A title that grew or shrank with the bin
    // counts would move the canvas below it.
    const int titleHeight = title->height();
    p.electrons->setCurrentIndex(0);
    p.viewer->step();
    // Layout requests are posted events, so they have to be handled before the title is measured
    // again.
    QCoreApplication::processEvents();
    // Shows that the axis has really followed the smaller count, without which the equal title
    // heights would prove nothing.
    QVERIFY(histogram->axisScaleDiv(QwtPlot::yLeft).upperBound() <= 20.0);
    QCOMPARE(title->height(), titleHeight);
}

// An empty family asks for the page's own font and makes the 0 points irrelevant; a default QSize
// is invalid and means that there is no icon to check.
void TestPresentation::controlFonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");  // empty: the page's own font
    QTest::addColumn<int>("points");
    QTest::addColumn<QSize>("icon");

    QTest::newRow("run") << "btnRun" << "Arial" << 16 << QSize(64, 64);
    QTest::newRow("back") << "btnBack" << "Arial" << 16 << QSize(32, 32);
    QTest::newRow("electron count label") << "lblElectronCount" << QString() << 0 << QSize();
    QTest::newRow("electron count") << "cbElectronCount" << QString() << 0 << QSize();
    QTest::newRow("grid") << "cbIonCount" << QString() << 0 << QSize();
    QTest::newRow("distance") << "slIonDistance" << QString() << 0 << QSize();
}

void TestPresentation::controlFonts()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(QSize, icon);

    Page p;
    const QWidget *control = p.page.findChild<QWidget *>(name);
    QVERIFY(control);
    if (family.isEmpty()) {
        QCOMPARE(control->font(), p.page.font());
    } else {
        QCOMPARE(control->font().family(), family);
        QCOMPARE(control->font().pointSize(), points);
    }
    // Valid sizes appear just in the two button rows, which is what makes the cast to QPushButton
    // hold.
    if (icon.isValid())
        QCOMPARE(qobject_cast<const QPushButton *>(control)->iconSize(), icon);
}

// Runs of "pace:ticks" parts ("6:30" is 30 ticks at x20), "step" for a click of "Шаг" and
// "follow"/"unfollow" for the fastest electron; then the same number of steps at x1 must
// give the same electrons, time and samples, bit for bit.
void TestPresentation::pacesGiveTheSameBits_data()
{
    QTest::addColumn<QString>("run");
    QTest::addColumn<int>("electrons");  // index of cbElectronCount

    QTest::newRow("x20") << "6:40" << 2;
    QTest::newRow("x20, 10000 electrons on threads") << "6:12" << 3;
    // Four ticks make one step here, so 240 ticks would end on step 60; 250 get past the 60 steps
    // that the test asks for.
    QTest::newRow("x1/4") << "0:250" << 2;
    QTest::newRow("x1/2 x2 x5 x10") << "1:37 3:41 4:23 5:17" << 2;
    QTest::newRow("x20 x1/4 x20 x1/2") << "6:7 0:9 6:5 1:5 6:3" << 1;
    QTest::newRow("steps between paces") << "step step 6:3 step 0:3 step 4:13 step" << 2;
    QTest::newRow("x10 with one followed") << "5:4 follow 5:10 unfollow 5:9" << 2;
    QTest::newRow("x5 on threads, followed") << "follow 4:25 unfollow 4:12" << 3;
}

// Plays the row's script on one page, reads off how many steps that came to, and plays the same
// number at normal pace on a fresh page.
void TestPresentation::pacesGiveTheSameBits()
{
    QFETCH(QString, run);
    QFETCH(int, electrons);

    Page paced;
    paced.electrons->setCurrentIndex(electrons);
    for (const QString &part : run.split(' ')) {
        if (part == "step") {
            paced.stepButton->click();
        } else if (part == "follow") {
            paced.fastest->click();
        } else if (part == "unfollow") {
            QTest::keyClick(&paced.page, Qt::Key_Escape);
        } else {
            paced.pace->setCurrentIndex(part.section(':', 0, 0).toInt());
            for (int tick = part.section(':', 1, 1).toInt(); tick > 0; --tick)
                paced.viewer->step();
        }
    }
    // The count is taken from the model's time at sixty steps a unit: 40 ticks at x20 are 800
    // steps and a time of 13.33. Rounding removes the error gathered by adding up the steps.
    const int steps = qRound(paced.model()->time() * 60.0);
    // More than sixty steps bring the second sample, at step 61, into the comparison.
    QVERIFY(steps > 60);

    // Both pages must begin with the same electrons for this to work, so the script's electron
    // count is set here too.
    Page normal;
    normal.electrons->setCurrentIndex(electrons);
    for (int tick = 0; tick < steps; ++tick)
        normal.viewer->step();
    // QCOMPARE lets doubles differ by a tiny relative amount; the stricter check is the comparison
    // of the samples' and electrons' texts below, byte by byte.
    QCOMPARE(paced.model()->time(), normal.model()->time());
    QCOMPARE(paced.model()->centreCollisions(), normal.model()->centreCollisions());
    QCOMPARE(paced.samplesCsv(), normal.samplesCsv());
    QVERIFY(paced.electronsToLastBit() == normal.electronsToLastBit());
    QCOMPARE(paced.histogramTotal(), normal.histogramTotal());
}

// How many steps each pace makes over twelve ticks, the choices in order.
void TestPresentation::paceTicks_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("steps");

    const QStringList texts{"×¼", "×½", "×1", "×2", "×5", "×10", "×20"};
    // Twelve ticks divide evenly by the slow paces: 12 / 4 = 3 steps at a quarter and 12 / 2 = 6
    // at a half, up to 12 * 20 = 240.
    const int steps[] = {3, 6, 12, 24, 60, 120, 240};
    for (int i = 0; i < texts.size(); ++i)
        QTest::newRow(qPrintable(texts[i])) << i << texts[i] << steps[i];
}

void TestPresentation::paceTicks()
{
    QFETCH(int, choice);
    QFETCH(QString, text);
    QFETCH(int, steps);

    Page p;
    QCOMPARE(p.pace->count(), 7);
    QCOMPARE(p.pace->currentIndex(), Pace::NormalChoice);
    p.pace->setCurrentIndex(choice);
    QCOMPARE(p.pace->currentText(), text);
    QSignalSpy repaintsAsked(p.model(), &Simulation::advanced);
    for (int tick = 0; tick < 12; ++tick)
        p.viewer->step();
    QCOMPARE(qRound(p.model()->time() * 60.0), steps);
    // Samples at steps 1, 61, 121 and 181.
    QCOMPARE(p.meanSamples(), size_t(steps >= 181 ? 4 : steps >= 121 ? 3 : steps >= 61 ? 2 : 1));
}

// "Шаг" makes exactly one step while the gas stands, and only then.
void TestPresentation::stepButton()
{
    Page p;
    QVERIFY(p.show());
    QCOMPARE(p.stepButton->text(), QString("Шаг"));
    QVERIFY(p.stepButton->isEnabled());
    // The fastest pace is chosen on purpose: a click that followed the pace would make twenty
    // steps instead of one.
    p.pace->setCurrentIndex(6);
    QTest::mouseClick(p.stepButton, Qt::LeftButton);
    QCOMPARE(p.model()->time(), Tick);
    QCOMPARE(p.meanSamples(), size_t(1));
    // Starts at 1 because one click has been made already; the loop brings the total to 60, the
    // last step before the second sample.
    for (int i = 1; i < 60; ++i)
        QTest::mouseClick(p.stepButton, Qt::LeftButton);
    QCOMPARE(p.meanSamples(), size_t(1));
    QTest::mouseClick(p.stepButton, Qt::LeftButton);  // step 61, a unit after the first sample
    QCOMPARE(p.meanSamples(), size_t(2));

    p.run->setChecked(true);
    QVERIFY(!p.stepButton->isEnabled());
    p.run->setChecked(false);
    QVERIFY(p.stepButton->isEnabled());
}

// Sends the keys to the page itself and checks that each has the effect of its control, in one run
// through, so later keys start from the state the earlier ones left.
void TestPresentation::keys()
{
    Page p;
    QVERIFY(p.show());
    // Qt gives shortcuts just to the active window, so the page has to be it before any key is
    // sent.
    QVERIFY(makeActive(&p.page));
    // Puts the focus on something other than a button, where Space starts and stops the gas;
    // buttonsFromTheKeyboard() covers the other case.
    p.pace->setFocus();

    QTest::keyClick(&p.page, Qt::Key_Right);
    QCOMPARE(p.model()->time(), Tick);
    QTest::keyClick(&p.page, Qt::Key_Space);
    QVERIFY(p.run->isChecked());
    QVERIFY(p.timer()->isActive());
    // The time is read and compared around the key without waiting, so the timer cannot add steps
    // of its own in between.
    const double running = p.model()->time();
    QTest::keyClick(&p.page, Qt::Key_Right);  // no step while running
    QCOMPARE(p.model()->time(), running);
    QTest::keyClick(&p.page, Qt::Key_Space);
    QVERIFY(!p.run->isChecked());
    QVERIFY(!p.timer()->isActive());

    QTest::keyClick(&p.page, Qt::Key_Plus);
    QCOMPARE(p.pace->currentText(), QString("×2"));
    QCOMPARE(p.viewer->pace().steps, 2);
    // From ×2 three presses reach ×20, the last choice; the other six must stay there and not wrap
    // round. In the same way six of the nine minus presses below lead down to ×¼.
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(&p.page, Qt::Key_Plus);
    QCOMPARE(p.pace->currentText(), QString("×20"));
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(&p.page, Qt::Key_Minus);
    QCOMPARE(p.pace->currentText(), QString("×¼"));
    // A slow pace is held as one step every so many ticks, so a quarter has 4 ticks.
    QCOMPARE(p.viewer->pace().ticks, 4);

    p.fastest->click();
    QVERIFY(p.viewer->followedElectron() >= 0);
    QTest::keyClick(&p.page, Qt::Key_Escape);
    QCOMPARE(p.viewer->followedElectron(), -1);
    QTest::keyClick(&p.page, Qt::Key_F);
    // The effect of F is waited for, with the event loop running, while the direct click above is
    // checked at once. The two keys for going back are waited for in the same way.
    QTRY_VERIFY(p.viewer->followedElectron() >= 0);
    QTest::keyClick(&p.page, Qt::Key_Escape);

    QTest::keyClick(&p.page, Qt::Key_F5);
    QVERIFY(p.hall->isChecked());
    QVERIFY(p.stats->isHallMode());
    QTest::keyClick(&p.page, Qt::Key_F5);
    QVERIFY(!p.stats->isHallMode());

    QSignalSpy back(&p.page, &Presentation::backClicked);
    QTest::keyClick(&p.page, Qt::Key_Backspace);
    QTRY_COMPARE(back.count(), 1);
    QTest::keyClick(&p.page, Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(back.count(), 2);
    QVERIFY(!p.run->isChecked());
}

void TestPresentation::buttonsFromTheKeyboard_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");

    // Crosses five buttons with three keys, fifteen rows in all.
    for (const char *button : {"btnRun", "btnStep", "btnFastest", "btnBack", "btnHall"}) {
        for (const auto &[name, key] : {std::pair<const char *, int>{"Space", Qt::Key_Space},
                                        {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}})
            QTest::newRow(qPrintable(QString("%1, %2").arg(button, name))) << QString(button) << key;
    }
}

// The focused button, and only it, is pressed: Space starts and stops only where no button
// has the focus.
void TestPresentation::buttonsFromTheKeyboard()
{
    QFETCH(QString, button);
    QFETCH(int, key);

    Page p;
    QVERIFY(p.show());
    QVERIFY(makeActive(&p.page));
    QPushButton *pressed = p.page.findChild<QPushButton *>(button);
    QVERIFY(pressed);
    QVERIFY(!pressed->toolTip().isEmpty());  // names its key
    QVERIFY(pressed->focusPolicy() & Qt::TabFocus);
    QSignalSpy clicks(pressed, &QPushButton::clicked);
    QSignalSpy runs(p.run, &QPushButton::toggled);
    pressed->setFocus();
    QTest::keyClick(pressed, Qt::Key(key));
    QTRY_COMPARE(clicks.count(), 1);
    QTest::qWait(300);  // longer than an animated click: the key presses once
    QCOMPARE(clicks.count(), 1);
    // Detects a Space that reached the page's start and stop as well as the button: the run button
    // toggles once when it is the one pressed and not at all otherwise.
    QCOMPARE(runs.count(), pressed == p.run ? 1 : 0);
    // The step button moves the time by one step and the others leave it at 0. The run button is
    // exempt, as its gas has been moving during the wait.
    QVERIFY(p.model()->time() == (pressed == p.stepButton ? Tick : 0.0) || pressed == p.run);
}

void TestPresentation::hallMode_data()
{
    QTest::addColumn<QSize>("screen");

    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1280x1024") << QSize(1280, 1024);
}

// At the hall's size, on the screen's whole height, nothing of the page leaves it or lies over
// another part: the view, the controls and the plots with their titles and axes.
void TestPresentation::hallMode()
{
    QFETCH(QSize, screen);

    const QFont platformFont = QApplication::font();
    installApplicationFont();
    Page p;
    QApplication::setFont(platformFont);
    p.page.resize(screen);
    p.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    p.hall->setChecked(true);
    QVERIFY(p.stats->isHallMode());
    QCoreApplication::processEvents();
    // The least height of a digit, 2.5 % of the screen's height rounded up: 20 pixels at 768 and
    // 26 at 1024.
    const int digits = int(std::ceil(0.025 * screen.height()));
    // Measures the drawn digits themselves, without the room that a font's line height adds above
    // and below.
    const auto digitHeight = [](const QFont &font) {
        return QFontMetrics(font).tightBoundingRect("0123456789").height();
    };
    // Several samples of a heated gas, so that the labels are as wide as a lecture gets them.
    p.grid->setCurrentIndex(2);
    // With the smallest spacing the 24x20 grid gives many collisions, and 300 ticks at x20 are
    // 6000 steps, or 100 units of model time, which widens the speeds' range and the labels.
    p.distance->setValue(0);
    p.electrons->setCurrentIndex(3);
    p.pace->setCurrentIndex(6);
    for (int tick = 0; tick < 300; ++tick)
        p.viewer->step();
    // The layout has to settle before the geometries below are read.
    QCoreApplication::processEvents();
    const QRect view = p.viewer->geometry();
    const QRect controls = p.page.findChild<QWidget *>("widget_2")->geometry();
    const QRect panel = p.stats->geometry();
    QVERIFY(view.right() < controls.left());
    QVERIFY(panel.top() > std::max(view.bottom(), controls.bottom()));
    QVERIFY(p.page.rect().contains(panel));
    QVERIFY(panel.height() >= screen.height() / 3);
    // Hidden widgets are left out, as the layout gives them no room, and one pixel of shortfall is
    // allowed for rounding.
    for (QWidget *control : p.page.findChild<QWidget *>("widget_2")->findChildren<QWidget *>()) {
        if (control->isVisible())
            QVERIFY2(control->height() >= control->minimumSizeHint().height() - 1, qPrintable(control->objectName()));
    }
    for (QwtPlot *plot : p.stats->findChildren<QwtPlot *>()) {
        QVERIFY(digitHeight(plot->axisFont(QwtPlot::xBottom)) >= digits);
        // Neighbouring tick labels of each axis stand apart.
        for (int axis : {QwtPlot::xBottom, QwtPlot::yLeft}) {
            // Goes through neighbouring pairs, hence the loop from 1. Both rectangles come from
            // the same scale and share its coordinates, so they can be tested for overlap
            // directly.
            const QList<double> ticks = plot->axisScaleDiv(axis).ticks(QwtScaleDiv::MajorTick);
            const QwtScaleDraw *draw = plot->axisScaleDraw(axis);
            for (int i = 1; i < ticks.size(); ++i) {
                const QRect one = draw->boundingLabelRect(plot->axisFont(axis), ticks[i - 1]);
                const QRect next = draw->boundingLabelRect(plot->axisFont(axis), ticks[i]);
                QVERIFY2(!one.intersects(next), qPrintable(QString("%1: %2 and %3").arg(plot->metaObject()->className())
                                                              .arg(ticks[i - 1]).arg(ticks[i])));
            }
        }
        // Title, axes and canvas side by side or above one another, each as large as it asks.
        const QRect canvas = plot->canvas()->geometry();
        const QRect title = plot->titleLabel()->geometry();
        const QRect bottom = plot->axisWidget(QwtPlot::xBottom)->geometry();
        const QRect left = plot->axisWidget(QwtPlot::yLeft)->geometry();
        // Strict comparisons: the parts must not share even one row or column of pixels.
        QVERIFY(title.bottom() < canvas.top() && canvas.bottom() < bottom.top() && left.right() < canvas.left());
        QVERIFY(plot->rect().contains(bottom) && plot->rect().contains(left));
        QVERIFY(bottom.height() >= plot->axisWidget(QwtPlot::xBottom)->minimumSizeHint().height());
        QVERIFY(left.width() >= plot->axisWidget(QwtPlot::yLeft)->minimumSizeHint().width());
        QVERIFY(title.height() >= plot->titleLabel()->heightForWidth(title.width()));
        // At least three digits high, 60 pixels on the smaller screen and 78 on the larger, so
        // that titles and axes at hall size still leave a plot to see.
        QVERIFY(canvas.height() >= 3 * digits);
    }
    QVERIFY(digitHeight(p.time->font()) > digits);

    // Leaving the mode has to undo it: the panel is of fixed height again and the time's read-out
    // is back at 16 points.
    p.hall->setChecked(false);
    QVERIFY(!p.stats->isHallMode());
    QCOMPARE(p.stats->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(p.time->font().pointSize(), 16);
}

void TestPresentation::paceReached_data()
{
    QTest::addColumn<int>("steps");  // of the pace, one a tick
    QTest::addColumn<int>("every");  // milliseconds between ticks
    QTest::addColumn<QString>("shown");

    QTest::newRow("x20 kept") << 20 << 16 << "";
    // The full pace is one tick every 16 ms. At 17 ms the page reaches 20 * 16 / 17 = 18.8, near
    // enough that nothing is shown.
    QTest::newRow("x20 nearly kept") << 20 << 17 << "";
    QTest::newRow("x20 at half") << 20 << 32 << "×20 → ×10";
    QTest::newRow("x20 at a fifth") << 20 << 80 << "×20 → ×4";
    // The expected figure is steps * 16 / every: 1 * 16 / 24 = 0.67 here, 20 * 16 / 80 = 4 above
    // and 2 * 16 / 21 = 1.52, shown as 1,5, below.
    QTest::newRow("x1 at two thirds") << 1 << 24 << "×1 → ×0,67";
    QTest::newRow("x2 at three quarters") << 2 << 21 << "×2 → ×1,5";
}

// The pace reached over the last second of the clock, where it falls short of the chosen one.
void TestPresentation::paceReached()
{
    QFETCH(int, steps);
    QFETCH(int, every);
    QFETCH(QString, shown);

    const Pace chosen{steps, 1};
    PaceMeter meter;
    double time = 0.0;
    QCOMPARE(meter.shortfall(chosen), QString());
    // The clock is a plain number handed to the meter, so three seconds pass without waiting and
    // the result does not depend on the machine.
    for (qint64 clock = 0; clock <= 3000; clock += every) {
        meter.record(clock, time);
        // The meter must stay silent until it has about a second to judge by; the stretch from 800
        // ms on is left unchecked.
        if (clock < 800)
            QCOMPARE(meter.shortfall(chosen), QString());  // not a second yet
        time += steps * Tick;
    }
    QCOMPARE(meter.shortfall(chosen), shown);
    meter.clear();
    QVERIFY(!meter.reached());
}

// Follows the two labels from the start through single steps, a fast pace, a time in the thousands
// and a rebuild; numbers are in Russian form, with a decimal comma.
void TestPresentation::readOuts()
{
    Page p;
    QCOMPARE(p.time->text(), QString("t = 0,00"));
    QCOMPARE(p.meanSpeed->text(), QString("⟨v⟩ = 100,0"));
    // Every step changes the time's read-out.
    QString before = p.time->text();
    // One step is 1/60 = 0.017 units, more than the last decimal shown, so the text has to change
    // each time; 240 steps add up to 4 units.
    for (int step = 0; step < 240; ++step) {
        p.viewer->stepOnce();
        QVERIFY2(p.time->text() != before, qPrintable(before));
        before = p.time->text();
    }
    QCOMPARE(p.time->text(), QString("t = 4,00"));
    p.pace->setCurrentIndex(6);
    for (int tick = 0; tick < 10; ++tick)
        p.viewer->step();
    // Ten ticks at x20 are 200 steps or 3.33 units, on top of the 4 before.
    QCOMPARE(p.time->text(), QString("t = 7,33"));
    // Jumps the model ahead by itself, to about 1241, to get a time long enough for a group
    // separator; the single step after it goes through the viewer and refreshes the labels.
    p.model()->advance(1234.0);
    p.viewer->stepOnce();
    QVERIFY2(p.time->text().contains(QRegularExpression("^t = 1\u00a0\\d{3},\\d\\d$")), qPrintable(p.time->text()));
    // Works the mean out from the electrons, independently of the page, and divides by the
    // start-up count of 1000.
    double sum = 0.0;
    for (const Electron &e : p.model()->electrons())
        sum += speedOf(e);
    const QString mean = QLocale(QLocale::Russian).toString(sum / 1000.0, 'f', 1);
    QVERIFY(mean.contains(','));
    QCOMPARE(p.meanSpeed->text(), "⟨v⟩ = " + mean);

    p.grid->setCurrentIndex(0);
    QCOMPARE(p.time->text(), QString("t = 0,00"));
    QCOMPARE(p.meanSpeed->text(), QString("⟨v⟩ = 100,0"));
}

// The fastest electron followed: its speed at the choice and at every sample after it, as a
// thin line over the band; stop and start keep it, Escape and a rebuild end it.
void TestPresentation::following()
{
    Page p;
    QVERIFY(p.show());
    QVERIFY(makeActive(&p.page));
    for (int tick = 0; tick < 130; ++tick)  // samples at steps 1, 61, 121
        p.viewer->step();
    p.fastest->click();
    const int followed = p.viewer->followedElectron();
    QVERIFY(followed >= 0);
    double fastest = 0.0;
    for (const Electron &e : p.model()->electrons())
        fastest = std::max(fastest, speedOf(e));
    // Compares speeds and not indices, so two electrons with the same top speed would not fail the
    // test.
    QCOMPARE(speedOf(p.model()->electrons()[size_t(followed)]), fastest);
    // The pointers to the line and the dot are used to the end of the test: ending and choosing
    // again must empty and refill the same items, not replace them.
    const QwtPlotCurve *line = p.followedCurve();
    QVERIFY(line);
    QCOMPARE(line->pen().color(), QColor(255, 160, 0));
    QVERIFY(line->pen().widthF() < 2.0);
    // The choice falls at step 130, between two samples, and still gives a point of its own at
    // that moment.
    QCOMPARE(line->dataSize(), size_t(1));
    QCOMPARE(line->sample(0), QPointF(p.model()->time(), fastest));
    // Its first point shows at once, as a dot, before the line has a second one.
    const QwtPlotItemList markers = p.stats->spreadPlot()->itemList(QwtPlotItem::Rtti_PlotMarker);
    QCOMPARE(markers.size(), 1);
    const auto *dot = static_cast<const QwtPlotMarker *>(markers.first());
    QVERIFY(dot->isVisible());
    QCOMPARE(dot->value(), QPointF(p.model()->time(), fastest));
    QCOMPARE(dot->symbol()->brush().color(), QColor(255, 160, 0));

    // No events are handled between start and stop, so the gas makes no step and just the
    // switching is tested.
    p.run->setChecked(true);
    p.run->setChecked(false);
    for (int tick = 0; tick < 120; ++tick)  // samples at steps 181 and 241
        p.viewer->step();
    QCOMPARE(p.viewer->followedElectron(), followed);
    // The point at the choice and the two samples after it, at steps 181 and 241 of the 250 made.
    QCOMPARE(line->dataSize(), size_t(3));
    QCOMPARE(qRound(line->sample(2).x() * 60.0), 241);
    // The place at the choice and one for each of the 120 steps since.
    QCOMPARE(p.viewer->trail().size(), size_t(121));

    QTest::keyClick(&p.page, Qt::Key_Escape);
    QCOMPARE(p.viewer->followedElectron(), -1);
    QCOMPARE(line->dataSize(), size_t(0));
    QVERIFY(!dot->isVisible());
    QVERIFY(p.viewer->trail().empty());

    p.fastest->click();
    QCOMPARE(line->dataSize(), size_t(1));
    p.distance->setValue(0);
    QCOMPARE(p.viewer->followedElectron(), -1);
    QCOMPARE(line->dataSize(), size_t(0));
}

void TestPresentation::boxStaysDark_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("electrons");

    // The screen is the outermost loop, so rows of one size follow each other and the shared page
    // is rebuilt just once a size. The spacing loop includes its limit, as the slider runs from 0
    // to SpacingSteps, while the other two limits are table sizes.
    for (const QSize &screen : {QSize(1024, 768), QSize(1280, 1024)}) {
        for (int grid = 0; grid < int(PageSettings::grids().size()); ++grid) {
            for (int spacing = 0; spacing <= PageSettings::SpacingSteps; ++spacing) {
                for (int electrons = 0; electrons < int(PageSettings::electronCounts().size()); ++electrons)
                    QTest::newRow(qPrintable(QString("%1x%2, %3, spacing %4, %5 electrons")
                                                 .arg(screen.width()).arg(screen.height())
                                                 .arg(QString::fromStdString(PageSettings::gridAt(grid).text())).arg(spacing)
                                                 .arg(PageSettings::electronCountAt(electrons))))
                        << screen << grid << spacing << electrons;
            }
        }
    }
}

// At every setting of the page, at both screen sizes, at least half of the box's pixels stay
// dark (neither an electron's nor a centre's) and every electron is 2 pixels across or more.
void TestPresentation::boxStaysDark()
{
    QFETCH(QSize, screen);
    QFETCH(int, grid);
    QFETCH(int, spacing);
    QFETCH(int, electrons);

    // A page is costly to build and show, so it is kept for the next row unless the size differs.
    if (!darkPage || darkPage->page.size() != screen) {
        darkPage = std::make_unique<Page>();
        darkPage->page.resize(screen);
        darkPage->page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&darkPage->page));
    }
    Page &p = *darkPage;
    // All three controls are set for each row, so nothing of the previous row remains, and as
    // neighbouring rows differ in at least one, the gas is set up anew.
    p.electrons->setCurrentIndex(electrons);
    p.grid->setCurrentIndex(grid);
    p.distance->setValue(spacing);
    QCoreApplication::processEvents();
    for (int step = 0; step < 30; ++step)
        p.viewer->stepOnce();
    // Paints at once instead of waiting for a paint event, so that the frame grabbed next shows
    // the last step.
    p.viewer->updateGL();
    const QImage frame = p.viewer->grabFrameBuffer();
    // The smaller ratio fits the whole box into the frame without distortion; the scan below takes
    // the box to begin at the frame's top left corner.
    const double pixelsPerUnit = std::min(frame.width() / p.model()->width(), frame.height() / p.model()->height());
    const int width = int(p.model()->width() * pixelsPerUnit);
    const int height = int(p.model()->height() * pixelsPerUnit);
    qint64 dark = 0;
    // Leaves out the outermost pixel on each side, where the box's edge lies, which is why the
    // share below is taken of (width - 2) * (height - 2).
    for (int y = 1; y < height - 1; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
        // A pixel is dark if its strongest channel is below 64 of 255, so a pure colour counts as
        // bright just as white does.
        for (int x = 1; x < width - 1; ++x)
            dark += std::max({qRed(row[x]), qGreen(row[x]), qBlue(row[x])}) < 64;
    }
    const double share = double(dark) / (double(width - 2) * (height - 2));
    qInfo("dark %.3f, electrons %.2f px across", share, 2.0 * p.viewer->electronRadius() * pixelsPerUnit);
    QVERIFY2(share >= 0.5, qPrintable(QString::number(share)));
    // The radius is in model units, hence the scale. The small allowance lets an electron of
    // exactly 2 pixels pass despite rounding.
    QVERIFY(2.0 * p.viewer->electronRadius() * pixelsPerUnit >= 2.0 - 1e-9);
}

QTEST_MAIN(TestPresentation)
#include "tst_presentation.moc"
