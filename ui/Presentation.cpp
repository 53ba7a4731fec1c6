#include "Presentation.h"
#include "ui_Presentation.h"

#include <QAbstractButton>
#include <QShortcut>

#include <algorithm>

#include "ApplicationSetUp.h"
#include "ButtonKeys.h"
#include "ElectronSearch.h"
#include "PageSettings.h"
#include "Pace.h"
#include "PlotFonts.h"
#include "Simulation.h"

namespace {

// Apart from the white electrons, the blue centres and the band's blue and green.
const QColor followedColour(255, 160, 0);

} // namespace

Presentation::Presentation(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::Presentation)
{
    ui->setupUi(this);
    setUpChoices();

    Simulation *simulation = new Simulation(PageSettings::firstRecord(), this);
    ui->simViewer->setSimulation(simulation);
    ui->simStats->setSimulation(simulation);

    connect(ui->btnRun, &QPushButton::toggled, ui->simViewer, &SimulationViewer::run);
    connect(ui->cbElectronCount, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &Presentation::setElectronCountValue);
    connect(ui->cbIonCount, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &Presentation::setIonCountValue);
    connect(ui->slIonDistance, &QSlider::valueChanged, this, &Presentation::setIonDistanceValue);
    connect(ui->btnBack, &QPushButton::clicked, this, &Presentation::backClicked);
    connect(ui->btnStep, &QPushButton::clicked, ui->simViewer, &SimulationViewer::stepOnce);
    connect(ui->btnRun, &QPushButton::toggled, ui->btnStep, &QPushButton::setDisabled);
    connect(ui->simViewer, &SimulationViewer::stepped, this, &Presentation::showReadOuts);
    connect(simulation, &Simulation::paramsChanged, this, &Presentation::showReadOuts);
    connect(ui->btnHall, &QPushButton::toggled, this, &Presentation::setHallMode);
    setUpPace();
    setUpFollowing();
    addKeys();
    ButtonKeys::install(this);

    // The controls already stand at their start-up choices; the model goes through the
    // same set-ups as the batch command's, which its generator's draws depend on.
    PageSettings::replayStartUp([simulation](const SimulationParams &record) { simulation->setParams(record); });
}

Presentation::~Presentation()
{
    // Frees only the struct of pointers; the widgets are children of the page and go with it.
    delete ui;
}

void Presentation::setElectronCountValue(int val)
{
    Simulation *simulation = ui->simViewer->simulation();
    simulation->setParams(PageSettings::withElectronCount(simulation->params(), val));
}

void Presentation::setIonCountValue(int val)
{
    Simulation *simulation = ui->simViewer->simulation();
    simulation->setParams(PageSettings::withGrid(simulation->params(), val));
}

void Presentation::setIonDistanceValue(int val)
{
    Simulation *simulation = ui->simViewer->simulation();
    simulation->setParams(PageSettings::withSpacing(simulation->params(), val));
}

void Presentation::setPaceValue(int val)
{
    const std::vector<Pace> &paces = Pace::choices();
    ui->simViewer->setPace(paces[size_t(std::clamp(val, 0, int(paces.size()) - 1))]);
    restartPaceMeter();
}

void Presentation::restartPaceMeter()
{
    paceMeter.clear();
    ui->lblPaceReached->clear();
}

// The plots, their curves and the read-outs at projection size, sized by the screen's
// height; the control column closer packed and the plots as tall as the gas's row.
void Presentation::setHallMode(bool hall)
{
    // The window covers the screen; its height is the one the hall sees.
    const int screenHeight = window()->height();
    ui->simStats->setHallMode(hall, screenHeight);
    for (QLabel *readOut : {ui->lblTime, ui->lblMeanSpeed, ui->lblPaceReached}) {
        QFont font = readOut->font();
        if (hall)
            font.setPixelSize(int(std::lround(PlotFonts::hallScalePixels(font, screenHeight) * 1.2)));
        else
            font.setPointSize(DeskReadOutPoints);
        readOut->setFont(font);
    }
    ui->formLayout->setVerticalSpacing(hall ? HallSpacing : DeskSpacing);
    // In the hall the plots share the height with the gas; on the desk they keep their own.
    QSizePolicy policy = ui->simStats->sizePolicy();
    policy.setVerticalPolicy(hall ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    ui->simStats->setSizePolicy(policy);
    ui->verticalLayout->setStretch(0, hall ? 1 : 0);
    ui->verticalLayout->setStretch(1, hall ? 1 : 0);
}

void Presentation::followFastest()
{
    // The choice is made once, at the click; nothing here picks again when another electron
    // becomes the fastest.
    ui->simViewer->setFollowedElectron(ElectronSearch::fastest(ui->simViewer->simulation()->electrons()));
}

// Model time and the mean speed in Russian number format: "t = 1 234,57", "⟨v⟩ = 145,2". Two
// decimals, so that every step of 1/60 changes the time; and the pace reached where it falls
// short of the chosen one.
void Presentation::showReadOuts()
{
    const QLocale locale = programLocale();
    const Simulation *simulation = ui->simViewer->simulation();
    if (ui->btnRun->isChecked())
        paceMeter.record(clock.elapsed(), simulation->time());
    ui->lblPaceReached->setText(paceMeter.shortfall(ui->simViewer->pace()));
    ui->lblTime->setText(QStringLiteral("t = %1").arg(locale.toString(simulation->time(), 'f', 2)));
    ui->lblMeanSpeed->setText(QStringLiteral("⟨v⟩ = %1").arg(
        locale.toString(ElectronSearch::meanSpeed(simulation->electrons()), 'f', 1)));
}

// The model's controls offer the page's settings and stand at their start-up choices; their
// slots are connected afterwards, so that setting them here rebuilds nothing.
void Presentation::setUpChoices()
{
    // "10 000", as every number on the page.
    const QLocale locale = programLocale();
    for (uint32_t count : PageSettings::electronCounts())
        ui->cbElectronCount->addItem(locale.toString(count));
    for (const PageSettings::Grid &grid : PageSettings::grids())
        ui->cbIonCount->addItem(QString::fromStdString(grid.text()));
    ui->slIonDistance->setMaximum(PageSettings::SpacingSteps);
    ui->cbElectronCount->setCurrentIndex(PageSettings::StartElectronCount);
    ui->cbIonCount->setCurrentIndex(PageSettings::StartGrid);
    ui->slIonDistance->setValue(PageSettings::StartSpacing);
}

// The choices from the slowest to the fastest, x1 chosen. A tick's steps go to the model in
// calls that end where a sample falls due, so that each sample sees the gas as at x1.
void Presentation::setUpPace()
{
    for (const Pace &pace : Pace::choices())
        ui->cbPace->addItem(pace.text());
    ui->cbPace->setCurrentIndex(Pace::NormalChoice);
    connect(ui->cbPace, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &Presentation::setPaceValue);
    SimulationStats *stats = ui->simStats;
    ui->simViewer->setStepLimit([stats](double dt, int steps) { return stats->stepsBeforeSample(dt, steps); });
    // Queued: the plots are painted once the frame's paint has returned, not within it.
    stats->replotAfterFrames();
    connect(ui->simViewer, &SimulationViewer::frameShown, stats, &SimulationStats::frameShown, Qt::QueuedConnection);
    clock.start();
    connect(ui->btnRun, &QPushButton::toggled, this, &Presentation::restartPaceMeter);
    connect(ui->simViewer->simulation(), &Simulation::paramsChanged, this, &Presentation::restartPaceMeter);
}

void Presentation::setUpFollowing()
{
    ui->simViewer->setFollowedColour(followedColour);
    ui->simStats->setFollowedColour(followedColour);
    // The view holds the choice of electron: the button and Escape tell only the view, and this
    // signal passes the change on to the statistics.
    connect(ui->simViewer, &SimulationViewer::followedElectronChanged, ui->simStats,
            &SimulationStats::setFollowedElectron);
    connect(ui->btnFastest, &QPushButton::clicked, this, &Presentation::followFastest);
}

void Presentation::addKeys()
{
    const auto addKey = [this](const QKeySequence &key, auto action) {
        QShortcut *shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
        return shortcut;
    };
    // Space presses the button that has the focus, as Qt's buttons do; elsewhere it starts and
    // stops. The click is immediate: a button held down by an animated click would take the
    // key's release as a second click. A held key starts or stops once.
    addKey(Qt::Key_Space, [this] {
        if (auto *focused = qobject_cast<QAbstractButton *>(focusWidget()))
            focused->click();
        else
            ui->btnRun->toggle();
    })->setAutoRepeat(false);
    addKey(Qt::Key_Right, [this] {
        if (ui->btnStep->isEnabled())
            ui->btnStep->click();
    });
    for (const QKeySequence &faster : {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal),
                                       QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)})
        addKey(faster, [this] { changePace(1); });
    for (const QKeySequence &slower : {QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus)})
        addKey(slower, [this] { changePace(-1); });
    addKey(Qt::Key_Escape, [this] { ui->simViewer->setFollowedElectron(-1); });
    // F, and the same key where the keyboard writes Russian ("А").
    for (const QKeySequence &fastest : {QKeySequence(Qt::Key_F), QKeySequence(QChar(0x0410).unicode())})
        addKey(fastest, [this] { ui->btnFastest->animateClick(); });
    for (const QKeySequence &back : {QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::AltModifier | Qt::Key_Left)})
        addKey(back, [this] { ui->btnBack->animateClick(); });
    addKey(Qt::Key_F5, [this] { ui->btnHall->toggle(); });
}

void Presentation::changePace(int by)
{
    // Goes through the combo box, whose signal then sets the pace, so the box shows what is in
    // force. At either end the clamped index is unchanged and no signal follows.
    ui->cbPace->setCurrentIndex(std::clamp(ui->cbPace->currentIndex() + by, 0, ui->cbPace->count() - 1));
}
