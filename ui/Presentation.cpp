#include "Presentation.h"
#include "ui_Presentation.h"

#include "Simulation.h"

namespace {

SimulationParams startUpParams()
{
    SimulationParams params;
    params.ionDistance = 50.0;
    params.ionColumns = 10;
    params.ionRows = 10;
    params.ionRadius = 10.0;
    params.ionAmplitude = 5.0;
    params.ionFrequency = 3.0;
    params.phaseMode = 1;
    params.electronSpeed = 100.0;
    params.electronCount = 500;
    return params;
}

// Index of cbElectronCount -> number of electrons; anything else gives 1000.
uint32_t electronCountAt(int index)
{
    static const uint32_t counts[] = {10, 100, 1000, 10000};
    return index >= 0 && index < 4 ? counts[index] : 1000;
}

struct IonGrid
{
    int32_t columns;
    int32_t rows;
};

// Index of cbIonCount -> grid of centres; anything else gives 12 x 10.
IonGrid ionGridAt(int index)
{
    static const IonGrid grids[] = {{6, 5}, {12, 10}, {24, 20}};
    return index >= 0 && index < 3 ? grids[index] : IonGrid{12, 10};
}

} // namespace

Presentation::Presentation(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::Presentation)
{
    ui->setupUi(this);

    Simulation *simulation = new Simulation(startUpParams(), this);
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
    ui->cbElectronCount->setCurrentIndex(2);
    ui->cbIonCount->setCurrentIndex(1);
    ui->slIonDistance->setValue(2);
}

Presentation::~Presentation()
{
    delete ui;
}

void Presentation::setElectronCountValue(int val)
{
    Simulation *simulation = ui->simViewer->simulation();
    SimulationParams params = simulation->params();
    params.electronCount = electronCountAt(val);
    simulation->setParams(params);
}

void Presentation::setIonCountValue(int val)
{
    Simulation *simulation = ui->simViewer->simulation();
    SimulationParams params = simulation->params();
    const IonGrid grid = ionGridAt(val);
    params.ionColumns = grid.columns;
    params.ionRows = grid.rows;
    simulation->setParams(params);
}

// The smallest spacing, 2.3 times the largest radius, keeps neighbouring centres apart.
void Presentation::setIonDistanceValue(int val)
{
    Simulation *simulation = ui->simViewer->simulation();
    SimulationParams params = simulation->params();
    params.ionDistance = (double(val) + 2.3) * (params.ionRadius + params.ionAmplitude);
    simulation->setParams(params);
}
