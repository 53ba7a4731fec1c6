#ifndef LORENTZGAS_H
#define LORENTZGAS_H

#include <cstdint>
#include <memory>
#include <vector>

#include "Electron.h"
#include "ElectronStep.h"
#include "EventCounts.h"
#include "Ion.h"
#include "KickRule.h"
#include "RandomGenerator.h"
#include "SimulationParams.h"
#include "Wall.h"

class WorkerPool;

// The two-dimensional Lorentz gas: point electrons in the box [0, width] x [0, height]
// (y upwards), reflected by its walls and scattered by a grid of circular centres
// whose radii pulsate in time. Standard C++ alone; the desktop's Simulation adds Qt's
// signals to it.
class LorentzGas
{
public:
    // The model time of one step of the page's timer, and of the batch command's steps.
    static constexpr double Tick = 1.0 / 60.0;

    explicit LorentzGas(const SimulationParams &params);
    ~LorentzGas();
    LorentzGas(const LorentzGas &) = delete;
    LorentzGas &operator=(const LorentzGas &) = delete;

    // Rebuilds the whole state from the record, from model time 0.
    void setParams(const SimulationParams &params);
    // The next set-ups draw from the generator started anew from the seed
    // (RandomGenerator::seeded); without it they go on with the program's one sequence.
    void reseed(uint32_t seed) { m_random = RandomGenerator::seeded(seed); }
    // The kick of a scattering at a centre, KickRule::Amplitude (the page's) until changed;
    // kept over setParams().
    void setKickRule(KickRule rule);
    KickRule kickRule() const { return m_kickRule; }
    // How far outside a centre's surface a scattering leaves the electron,
    // ElectronStep::ContactMargin (the page's) until changed; kept over setParams().
    void setContactMargin(double margin) { m_step.setContactMargin(margin); }
    // Moves every electron on by dt of model time, through every event it meets.
    void advance(double dt) { advance(dt, 1); }
    // The same, bit for bit, as that many calls of advance(dt); the threads meet once for
    // many steps instead of once a step. Nothing for steps < 1.
    void advance(double dt, int steps);

    const SimulationParams &params() const { return m_params; }
    double time() const { return m_time; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    // Valid until the next setParams(), which rebuilds the arrays.
    const std::vector<Ion> &ions() const { return m_ions; }
    const std::vector<Electron> &electrons() const { return m_electrons; }
    // The centre's radius at model time t, by the law in PulsatingRadius.h.
    double radiusAt(const Ion &ion, double t) const;

    // Events since the last set-up: scatterings at centres, reflections at walls.
    std::uint64_t centreCollisions() const { return m_counts.centreCollisions; }
    std::uint64_t wallReflections() const { return m_counts.wallReflections; }
    // The most events one electron met in one step, and the steps of electrons whose chain of
    // events was cut at ElectronStep::EventLimitPerStep, since the last set-up.
    std::uint64_t longestChain() const { return m_counts.longestChain; }
    std::uint64_t cutChains() const { return m_counts.cutChains; }
    // Splits each step's electrons over n threads (n >= 1; 1 at construction); the results are
    // the same bit for bit for every n. A build without threads (LORENTZ_SINGLE_THREAD) keeps 1.
    void setThreadCount(int n);
    int threadCount() const { return m_threadCount; }
    // Whether the steps screen electrons four at a time where the processor allows it (the
    // start-up choice, VectorScreen::chosen(), until changed); the results are the same bit
    // for bit either way.
    void setVectorScreen(bool on) { m_step.setVectorScreen(on); }

private:
    void placeIons();
    void shufflePhases();
    void placeElectrons();
    void buildWalls();
#ifndef LORENTZ_SINGLE_THREAD
    void prepareInParts(double t0, double dt, int steps);
    void advanceInParts();
#endif

    SimulationParams m_params;
    double m_time = 0.0;
    double m_width = 0.0;
    double m_height = 0.0;
    Wall m_walls[4];  // bottom, right, top, left
    std::vector<Ion> m_ions;  // row-major: column j, row i at j + i * ionColumns
    std::vector<Electron> m_electrons;
    RandomGenerator m_random;  // carried from one set-up to the next
    ElectronStep m_step;       // the time step over this set-up's box and centres
    EventCounts m_counts;
    KickRule m_kickRule = KickRule::Amplitude;
    int m_threadCount = 1;
#ifndef LORENTZ_SINGLE_THREAD
    std::unique_ptr<WorkerPool> m_pool;  // the threads beyond the first, none for one
    std::vector<EventCounts> m_partCounts;  // each thread's counts during one step
#endif
};

#endif // LORENTZGAS_H
