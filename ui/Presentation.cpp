#include "Presentation.h"
#include "ui_Presentation.h"

#include "PageSettings.h"
#include "Simulation.h"

Presentation::Presentation(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::Presentation)
{
    ui->setupUi(this);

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

    // Each of these changes its control's value and so rebuilds the model.
    ui->cbElectronCount->setCurrentIndex(PageSettings::StartElectronCount);
    ui->cbIonCount->setCurrentIndex(PageSettings::StartGrid);
    ui->slIonDistance->setValue(PageSettings::StartSpacing);
}

Presentation::~Presentation()
{
    delete ui;
}

void Presentation::setElectronCountValue(int val)
{
    Simulation *simulation = ui->simViewer->simulation();
    SimulationParams params = simulation->params();
    params.electronCount = PageSettings::electronCountAt(val);
    simulation->setParams(params);
}

void Presentation::setIonCountValue(int val)
{
    Simulation *simulation = ui->simViewer->simulation();
    SimulationParams params = simulation->params();
    const PageSettings::Grid grid = PageSettings::gridAt(val);
    params.ionColumns = grid.columns;
    params.ionRows = grid.rows;
    simulation->setParams(params);
}

void Presentation::setIonDistanceValue(int val)
{
    Simulation *simulation = ui->simViewer->simulation();
    SimulationParams params = simulation->params();
    params.ionDistance = PageSettings::spacingAt(val, params);
    simulation->setParams(params);
}
