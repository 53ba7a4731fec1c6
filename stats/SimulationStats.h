#ifndef SIMULATIONSTATS_H
#define SIMULATIONSTATS_H

#include <QTimer>
#include <QWidget>
#include <optional>

#include "SampleHistory.h"
#include "SpeedSample.h"

class Simulation;
class SpeedDistributionPlot;
class SpeedDistributionHistogram;

// The statistics panel: the speed-spread plot beside the speed histogram,
// sampled once per unit of model time and cleared on every model set-up, when the histogram
// shows the set-up's speeds.
// Each plot's context menu saves its data (the run's samples, the latest counts) as CSV
// or its picture.
class SimulationStats : public QWidget
{
    Q_OBJECT

public:
    explicit SimulationStats(QWidget *parent = nullptr);

    // Attaches the model (not owned); called once.
    void setSimulation(Simulation *simulation);

    // Every sample since the last set-up, as the band plot shows them.
    const SampleHistory &sampleHistory() const { return history; }
    // The sample the histogram shows: the set-up's speeds until the first step; null without
    // electrons.
    const SpeedSample *latestSample() const { return latest ? &*latest : nullptr; }
    // The two plots, children of the panel.
    SpeedDistributionPlot *spreadPlot() const { return distributionPlot; }
    SpeedDistributionHistogram *histogramPlot() const { return distributionHistogram; }

    // How many of `steps` steps of dt the model may make in one call so that no sample is
    // passed over: up to the step that makes the next one due.
    int stepsBeforeSample(double dt, int steps) const;
    // The colour of the followed electron's speed line.
    void setFollowedColour(const QColor &colour);
    // From now on a sample's plots are painted after the frame of the tick that took it, on
    // the next frameShown(), not before that frame: then a tick with a sample shows its frame
    // as soon as any other. Without a frame within LatestReplotMs they are painted anyway.
    void replotAfterFrames();
    static constexpr int LatestReplotMs = 50;

    // Plots for a projection: fonts sized by the screen's height in pixels, wider curves and a
    // wider histogram; or back to the desk's look.
    void setHallMode(bool hall, int screenHeight);
    bool isHallMode() const { return m_hallMode; }

public slots:
    // The followed electron's speed, drawn from now on across the band, at every sample;
    // -1 takes the line away.
    void setFollowedElectron(int index);
    // A frame of the gas has been shown: the plots of a sample taken since are repainted.
    void frameShown();

private slots:
    void simulationUpdated();
    void simulationReset();

private:
    void showSample(const SpeedSample &sample);
    void showSetUp();
    void appendFollowedSpeed();
    void addExportMenus();
    void replotSample();
    // The name the plot's save dialogs suggest: "speeds-t12,35" at model time 12.35.
    QString fileName(const QString &plot) const;

    SpeedDistributionPlot *distributionPlot;
    SpeedDistributionHistogram *distributionHistogram;
    Simulation *simulation = nullptr;
    double lastUpdateTime = -2.0;
    int followed = -1;
    SampleHistory history;
    std::optional<SpeedSample> latest;
    bool afterFrames = false;
    QTimer latestReplot;  // runs while a sample's plots wait for a frame
    bool m_hallMode = false;
};

#endif // SIMULATIONSTATS_H
