#ifndef ELECTRONSTEP_H
#define ELECTRONSTEP_H

#include <cstddef>
#include <vector>

#include "Collision.h"
#include "Electron.h"
#include "EventCounts.h"
#include "Ion.h"
#include "SimulationParams.h"
#include "Wall.h"

// One time step of the gas for given electrons: each flies in a straight line and meets at
// most one event, a reflection at a wall of the box or a scattering at one of the pulsating
// centres in the grid cells its path spans. An electron that the step would carry out of the
// box is reflected at the wall it crossed.
//
// setUp() takes a fresh model's geometry, begin() prepares one step, advanceElectron() then
// moves electrons over it and counts the events it applies. Nothing is allocated after
// setUp(), and moving electrons changes nothing in the step, so separate ranges of electrons
// can be moved over one prepared step at the same time.
class ElectronStep
{
public:
    void setUp(const SimulationParams &params, double width, double height, const Wall (&walls)[4],
               const std::vector<Ion> &ions);
    // Prepares the step from model time t0 over the interval dt.
    void begin(double t0, double dt);

    // The earliest event of the electron in the prepared step; none is true if there is none.
    Collision findEvent(const Electron &electron) const;
    void advanceElectron(Electron &electron) const;
    void advanceElectron(Electron &electron, EventCounts &counts) const;
    // Moves the electrons from first up to last and adds their events to counts.
    void advanceElectrons(Electron *first, Electron *last, EventCounts &counts) const;

private:
    // A centre with what its test needs during the prepared step.
    struct IonTerms
    {
        double x;
        double y;
        double phase;
        double r1Squared;     // square of the radius at the step's start
        double rateSquared;   // square of the radius' rate of change over the step
        double growthTerm;    // (r2 - r1) (2 r1) / dt, with r2 the radius at the step's end
    };

    double radiusAt(double phase, double t) const;
    // Whether an event at s from the step's start counts: 0 < s < dt + DBL_EPSILON.
    bool liesInStep(double s) const { return (s > 0.0) & (s < m_latestEventTime); }
    // d = a vx + b vy and distance = a x + b y + c of the wall.
    void findWallCollision(const Electron &electron, const Wall &wall, double d, double distance,
                           Collision &event) const;
    void findIonCollision(const Electron &electron, const IonTerms &ion, double s, Collision &event) const;
    // The two roots s0, s1 of a centre's quadratic, not a number where it has none.
    struct Roots
    {
        double s0;
        double s1;
    };
    // The centres the free-flight segment may touch: rows of rowLength + 1 centres, the first
    // starting at firstIndex, the last at lastIndex.
    struct CellSpan
    {
        size_t firstIndex;
        size_t lastIndex;
        size_t rowLength;
    };

    Roots rootsOf(const Electron &electron, double speedSquared, const IonTerms &ion) const;
    bool rootInStep(const Electron &electron, double speedSquared, const IonTerms &ion) const;
    CellSpan cellsOf(const Electron &electron) const;
    Collision earliestEvent(const Electron &electron) const;
    // False only where earliestEvent() finds no event, with fewer operations; (xe, ye) is the
    // free flight's end point.
    bool mayMeetEvent(const Electron &electron, double xe, double ye) const;
    void advance(Electron &electron, EventCounts &counts) const;
    void advanceToEvent(Electron &electron, EventCounts &counts) const;
    // The number of sides the electron is folded back across, 0, 1 or 2.
    int keepInsideBox(Electron &electron) const;

    SimulationParams m_params{};
    double m_width = 0.0;
    double m_height = 0.0;
    double m_lastColumn = 0.0;  // ionColumns - 1 and ionRows - 1, the highest cells
    double m_lastRow = 0.0;
    Wall m_walls[4];
    std::vector<IonTerms> m_ions;
    std::vector<double> m_endRadii;  // radii at the end of the last prepared step
    double m_t0 = 0.0;
    double m_dt = 0.0;
    double m_latestEventTime = 0.0;  // events must come before this: dt + DBL_EPSILON
    double m_wallReach = 0.0;        // walls farther than |d| times this are out of reach
    bool m_prepared = false;         // whether m_endRadii belong to a step of this set-up
    bool m_screened = false;         // whether mayMeetEvent() applies: sides along the axes, centres
    // Where the cells of a column and of a row begin, closed by -inf and +inf.
    std::vector<double> m_columnBounds;
    std::vector<double> m_rowBounds;
    double m_endTime = 0.0;
};

#endif // ELECTRONSTEP_H
