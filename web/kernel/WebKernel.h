#ifndef WEBKERNEL_H
#define WEBKERNEL_H

#include <optional>
#include <string>
#include <vector>

#include "FollowedTrail.h"
#include "LorentzGas.h"
#include "SpeedSample.h"

// The demonstration page's gas for the browser: the model built as the desktop page builds
// it, stepped as its timer steps it, sampled as its statistics panel samples it (once a unit
// of model time, after the first step), with one followed electron and its trail. It keeps
// the samples' CSV as the batch command writes it, and hands out flat arrays for the page's
// drawing.
class WebKernel
{
public:
    // Values of one sample in newSamples(): time, mean, lowest, highest, rms, the followed
    // electron's speed (NaN for none), and the theory's mean and rms speed at that time.
    static constexpr int SampleValues = 8;

    WebKernel();

    // The controls' choices and start-up values, as JSON.
    std::string choicesJson() const;
    // A control's change: false (and nothing rebuilt) where the index is not a choice.
    bool chooseElectrons(int index);
    bool chooseGrid(int index);
    bool chooseSpacing(int value);

    // That many steps of the page's tick; the calls end where a sample falls due, and go one
    // step at a time while an electron is followed, for its trail.
    void advance(int steps);
    // The batch command's last sample: at the run's end, unless one was just taken.
    void finishRun();

    const LorentzGas &gas() const { return m_gas; }
    const std::vector<float> &positions();
    const std::vector<float> &ionPositions();
    const std::vector<float> &radii();

    // -1 ends following; an index outside the electrons does too.
    void follow(int index);
    void followAt(double x, double y, double reach);
    void followFastest();
    int followed() const { return m_followed.index(); }
    // The followed electron's places after each step since it was picked, the last
    // FollowedTrail::TrailTime of them, oldest first; flat x, y.
    const std::vector<float> &trail();
    std::size_t trailPointCount() const { return m_followed.points().size(); }

    const std::vector<double> &newSamples() const { return m_newSamples; }
    void clearNewSamples() { m_newSamples.clear(); }
    const std::optional<SpeedSample> &latest() const { return m_latest; }

    std::string samplesCsv() const;
    std::string histogramCsv() const;

private:
    void rebuild(const SimulationParams &params);
    void sampleIfDue();
    void takeSample();

    LorentzGas m_gas;
    double m_lastSampleTime = -2.0;
    std::string m_sampleLines;
    std::optional<SpeedSample> m_latest;
    std::vector<double> m_newSamples;
    FollowedTrail m_followed;
    std::vector<float> m_positions;
    std::vector<float> m_ionPositions;
    std::vector<float> m_radii;
    std::vector<float> m_trailPoints;
};

#endif // WEBKERNEL_H
