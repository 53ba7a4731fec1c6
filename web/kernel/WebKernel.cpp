/*
 * Steps one gas, samples its speeds, and turns its state into JSON, CSV text and flat number
 * arrays. An accepted choice goes through rebuild(), which restarts the gas and drops the samples
 * and the trail. advance() moves the gas in pieces, testing after each whether a sample is due and
 * then extending the trail. The array getters refill member buffers and return references to them,
 * so the next call of the same getter overwrites the earlier result.
 */
#include "WebKernel.h"

#include <cstdio>
#include <limits>

#include "ElectronSearch.h"
#include "HeatingEstimate.h"
#include "PageSettings.h"
#include "SampleText.h"

namespace {

constexpr double SampleInterval = 1.0;

// Every double read back exactly: 17 significant digits, a decimal point.
void appendNumber(std::string &line, double value)
{
    // The longest result is 24 characters (sign, 17 digits, point, e-308) and the terminator, so
    // 32 are enough.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    line += text;
}

}

WebKernel::WebKernel()
    : m_gas(PageSettings::firstRecord())
{
}

std::string WebKernel::choicesJson() const
{
    std::string json = "{\"electronCounts\":[";
    const auto &counts = PageSettings::electronCounts();
    for (size_t i = 0; i < counts.size(); ++i)
        json += (i ? "," : "") + std::to_string(counts[i]);
    json += "],\"grids\":[";
    const auto &grids = PageSettings::grids();
    for (size_t i = 0; i < grids.size(); ++i) {
        json += (i ? "," : "");
        json += "{\"columns\":" + std::to_string(grids[i].columns) + ",\"rows\":" + std::to_string(grids[i].rows)
            + ",\"text\":\"" + grids[i].text() + "\"}";
    }
    json += "],\"spacings\":[";
    const SimulationParams params = m_gas.params();
    // The end is inclusive, giving SpacingSteps + 1 entries, the same range that chooseSpacing()
    // accepts.
    for (int v = 0; v <= PageSettings::SpacingSteps; ++v) {
        if (v)
            json += ",";
        appendNumber(json, PageSettings::spacingAt(v, params));
    }
    json += "],\"start\":{\"electrons\":" + std::to_string(PageSettings::StartElectronCount)
        + ",\"grid\":" + std::to_string(PageSettings::StartGrid)
        + ",\"spacing\":" + std::to_string(PageSettings::StartSpacing) + "}}";
    return json;
}

bool WebKernel::chooseElectrons(int index)
{
    if (index < 0 || index >= int(PageSettings::electronCounts().size()))
        return false;
    rebuild(PageSettings::withElectronCount(m_gas.params(), index));
    return true;
}

bool WebKernel::chooseGrid(int index)
{
    if (index < 0 || index >= int(PageSettings::grids().size()))
        return false;
    rebuild(PageSettings::withGrid(m_gas.params(), index));
    return true;
}

bool WebKernel::chooseSpacing(int value)
{
    if (value < 0 || value > PageSettings::SpacingSteps)
        return false;
    rebuild(PageSettings::withSpacing(m_gas.params(), value));
    return true;
}

// As the desktop's rebuild: the gas from time 0, the statistics cleared, following ended.
void WebKernel::rebuild(const SimulationParams &params)
{
    m_gas.setParams(params);
    // Lies before time 0, so finishRun() can't mistake a gas that has no sample yet for one just
    // sampled.
    m_lastSampleTime = -2.0;
    m_sampleLines.clear();
    m_latest.reset();
    m_newSamples.clear();
    // The old index must not outlive the old gas: takeSample() indexes the electrons with it, and
    // the new gas may have fewer.
    m_followed = FollowedTrail();
}

void WebKernel::advance(int steps)
{
    while (steps > 0) {
        int now = 1;
        if (m_followed.index() < 0) {
            // The loop relies on a result from 1 to steps: 0 would never end it, and more would
            // overrun the count asked for. While an electron is followed this is skipped, so
            // advance(3) makes three one-step calls and extends the trail three times.
            now = SpeedSample::stepsUntilDue(m_gas.time(), m_lastSampleTime, SampleInterval,
                                             LorentzGas::Tick, steps);
        }
        m_gas.advance(LorentzGas::Tick, now);
        steps -= now;
        sampleIfDue();
        m_followed.extend(m_gas.electrons());
    }
}

void WebKernel::finishRun()
{
    // Exact comparison works because takeSample() copies this very time; a second call without a
    // step between adds nothing.
    if (m_lastSampleTime != m_gas.time() && !m_gas.electrons().empty())
        takeSample();
}

void WebKernel::sampleIfDue()
{
    if (!SpeedSample::isDue(m_gas.time(), m_lastSampleTime, SampleInterval, LorentzGas::Tick))
        return;
    if (m_gas.electrons().empty())
        return;
    takeSample();
}

void WebKernel::takeSample()
{
    const SpeedSample sample = SpeedSample::of(m_gas);
    const SampleRow &row = sample.row();
    m_sampleLines += SampleText::sampleLine(row);
    m_latest = sample;
    m_lastSampleTime = m_gas.time();

    const HeatingEstimate estimate(m_gas.params(), m_gas.kickRule());
    const double followedSpeed = m_followed.index() >= 0
        ? ElectronSearch::speedOf(m_gas.electrons()[size_t(m_followed.index())])
        : std::numeric_limits<double>::quiet_NaN();
    // The order and number of values must match SampleValues, by which readers divide the flat
    // list into samples.
    m_newSamples.insert(m_newSamples.end(), {row.time, row.mean, row.lowest, row.highest, row.rms, followedSpeed,
                                             estimate.meanSpeedAt(row.time), estimate.rmsSpeedAt(row.time)});
}

const std::vector<float> &WebKernel::positions()
{
    const std::vector<Electron> &electrons = m_gas.electrons();
    // Sized before the raw pointer is taken, as the loop writes unchecked: electron 3 fills
    // elements 6 and 7.
    m_positions.resize(2 * electrons.size());
    float *out = m_positions.data();
    for (const Electron &electron : electrons) {
        *out++ = float(electron.x);
        *out++ = float(electron.y);
    }
    return m_positions;
}

const std::vector<float> &WebKernel::ionPositions()
{
    m_ionPositions.clear();
    for (const Ion &ion : m_gas.ions()) {
        m_ionPositions.push_back(float(ion.x));
        m_ionPositions.push_back(float(ion.y));
    }
    return m_ionPositions;
}

const std::vector<float> &WebKernel::radii()
{
    // Same ion order as ionPositions(): radius i belongs to the pair at 2i and 2i + 1. The radii
    // are for the gas's present time, so they need fetching again after a step.
    m_radii.clear();
    for (const Ion &ion : m_gas.ions())
        m_radii.push_back(float(m_gas.radiusAt(ion, m_gas.time())));
    return m_radii;
}

void WebKernel::follow(int index)
{
    m_followed.follow(index, m_gas.electrons());
}

void WebKernel::followAt(double x, double y, double reach)
{
    follow(ElectronSearch::nearest(m_gas.electrons(), x, y, reach));
}

void WebKernel::followFastest()
{
    follow(ElectronSearch::fastest(m_gas.electrons()));
}

const std::vector<float> &WebKernel::trail()
{
    m_trailPoints.clear();
    for (const FollowedTrail::Point &point : m_followed.points()) {
        m_trailPoints.push_back(float(point.x));
        m_trailPoints.push_back(float(point.y));
    }
    return m_trailPoints;
}

std::string WebKernel::samplesCsv() const
{
    if (m_sampleLines.empty())
        return std::string();
    return SampleText::samplesHeader() + m_sampleLines;
}

std::string WebKernel::histogramCsv() const
{
    // Holds the last sample alone, where samplesCsv() has a line for each since the rebuild.
    if (!m_latest)
        return std::string();
    return SampleText::histogramHeader() + SampleText::histogramLine(*m_latest);
}
