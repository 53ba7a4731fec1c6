#ifndef ELECTRONSTEP_H
#define ELECTRONSTEP_H

#include <cstddef>
#include <vector>

#include "Collision.h"
#include "Electron.h"
#include "EventCounts.h"
#include "Ion.h"
#include "KickRule.h"
#include "SimulationParams.h"
#include "Wall.h"

// One time step of the gas for given electrons: each flies in a straight line until its first
// event, a reflection at a wall of the box or a scattering at one of the pulsating centres in
// the grid cells its path spans. The rest of the step after an event is searched in the same
// way, as a step of its own, until the step is used up. Only a flight that would meet
// EventLimitPerStep events in one step is cut short there: it flies the rest unchecked, is
// folded back into the box and put outside the disc of its cell, and counted. An electron
// that the step would carry out of the box is reflected at the wall it crossed.
//
// setUp() takes a fresh model's geometry, begin() prepares one step or several that follow
// each other, advanceElectrons() then moves electrons over them and counts the events it
// applies. Only a begin() with more steps than any before allocates, and moving electrons
// changes nothing in the steps, so separate ranges of electrons can be moved over the same
// prepared steps at the same time.
class ElectronStep
{
public:
    // Far above what any gas the programs accept meets in one step within a day of model
    // time; a guard against a flight that never ends.
    static constexpr int EventLimitPerStep = 1 << 24;
    // A scattered electron is put this far outside the surface of the centre.
    static constexpr double ContactMargin = 0.1;

    void setUp(const SimulationParams &params, double width, double height, const Wall (&walls)[4],
               const std::vector<Ion> &ions);
    // The kick of a scattering, KickRule::Amplitude until changed; kept over setUp().
    void setKickRule(KickRule rule);
    // Prepares the step from model time t0 over the interval dt.
    void begin(double t0, double dt) { begin(t0, dt, 1); }
    // Prepares steps (>= 1) of dt each, the first from t0 and each next from the time the one
    // before ends, t + dt; every step is the same, bit for bit, as one prepared on its own.
    void begin(double t0, double dt, int steps);
    // begin() in two parts: the steps' times, then the terms of the centres from first up to
    // last over those steps, which separate ranges of centres may compute at the same time.
    // Every centre's terms must be computed before electrons move.
    void planSteps(double t0, double dt, int steps);
    void prepareCentres(size_t first, size_t last);
    size_t centreCount() const { return m_ions.size(); }
    int preparedSteps() const { return int(m_steps.size()); }
    // The model time at the end of the last prepared step.
    double endTime() const { return m_endTime; }
    // The most steps one begin() should prepare, so that their centres' terms take a few
    // megabytes at most; at least 1.
    int longestPreparation() const;

    // The earliest event of the electron in the first prepared step; none is true if there is
    // none. A wall reflects only an electron that moves out of the box through it.
    Collision findEvent(const Electron &electron) const;
    // Moves the electron over the first prepared step.
    void advanceElectron(Electron &electron) const;
    void advanceElectron(Electron &electron, EventCounts &counts) const;
    // Moves the electrons from first up to last over every prepared step in turn and adds
    // their events to counts.
    void advanceElectrons(Electron *first, Electron *last, EventCounts &counts) const;

private:
    // A centre with what its test needs during one interval.
    struct IonTerms
    {
        double x;
        double y;
        double phase;
        double r1Squared;     // square of the radius at the interval's start
        double rateSquared;   // square of the radius' rate of change over the interval
        double growthTerm;    // (r2 - r1) (2 r1) / dt, with r2 the radius at the interval's end
    };
    // A stretch of model time searched for one event: from t0 over dt; the event must come
    // before latestEventTime = dt + DBL_EPSILON.
    struct Interval
    {
        double t0;
        double dt;
        double latestEventTime;
    };
    // The two roots s0, s1 of a centre's quadratic, not a number where it has none.
    struct Roots
    {
        double s0;
        double s1;
    };
    // A prepared step: its interval and the terms of its centres, in the order of the grid.
    struct PreparedStep
    {
        Interval interval;
        const IonTerms *ions;
    };
    // The centres the free-flight segment may touch: rows of rowLength + 1 centres, the first
    // starting at firstIndex, the last at lastIndex.
    struct CellSpan
    {
        size_t firstIndex;
        size_t lastIndex;
        size_t rowLength;
    };

    double radiusAt(double phase, double t) const;
    static IonTerms termsOf(const IonTerms &ion, double r1, double r2, double dt);
    // Whether an event at s from the interval's start counts: 0 < s < dt + DBL_EPSILON.
    static bool liesIn(const Interval &interval, double s)
    {
        return (s > 0.0) & (s < interval.latestEventTime);
    }
    // d = a vx + b vy and distance = a x + b y + c of the wall.
    void findWallCollision(const Electron &electron, const Wall &wall, double d, double distance,
                           const Interval &interval, Collision &event) const;
    void findIonCollision(const Electron &electron, const IonTerms &ion, size_t index, double s,
                          const Interval &interval, Collision &event) const;
    // The centres of the span, each with the terms that ionTerms(index) points to; none
    // where it gives a null pointer.
    template <typename IonTermsOf>
    void findIonCollisions(const Electron &electron, const CellSpan &span, const Interval &interval,
                           IonTermsOf ionTerms, Collision &event) const;

    static Roots rootsOf(const Electron &electron, double speedSquared, const IonTerms &ion);
    static bool rootInStep(const Electron &electron, double speedSquared, const IonTerms &ion,
                           const Interval &interval);
    CellSpan cellsOf(const Electron &electron, double dt) const;
    Collision earliestEvent(const Electron &electron, const PreparedStep &step) const;
    // The same search over an interval of its own that starts at the event last; a centre
    // that cannot be reached in it is passed over before its radii are computed.
    Collision earliestEventIn(const Electron &electron, const Interval &interval, const Collision &last) const;
    bool outOfReach(const Electron &electron, const IonTerms &ion, size_t index, const Interval &interval,
                    const Collision &last) const;
    // False only where earliestEvent() finds no event, with fewer operations; (xe, ye) is the
    // free flight's end point.
    bool mayMeetEvent(const Electron &electron, const PreparedStep &step, double xe, double ye) const;
    void advance(Electron &electron, const PreparedStep &step, EventCounts &counts) const;
    void advanceToEvent(Electron &electron, const PreparedStep &step, EventCounts &counts) const;
    void applyEvent(Electron &electron, const Collision &event, EventCounts &counts) const;
    // last is the event that left the rest dt1 from model time t1.
    void flyRestWithEvents(Electron &electron, Collision last, double t1, double dt1, EventCounts &counts) const;
    // The end of a chain cut at the limit: the rest dt1 flown, then the electron folded into
    // the box and put outside the disc of its cell as it is at model time t2.
    void endCutChain(Electron &electron, double dt1, double t2, EventCounts &counts) const;
    bool restMayMeetEvent(const Electron &electron, double t1, double dt1, const Collision &last) const;
    bool mayMeetEventIn(const Electron &electron, const Interval &interval, const Collision &last) const;
    // Each side the electron is folded back across counts as a reflection.
    void keepInsideBox(Electron &electron, EventCounts &counts) const;

    SimulationParams m_params{};
    double m_width = 0.0;
    double m_height = 0.0;
    double m_lastColumn = 0.0;  // ionColumns - 1 and ionRows - 1, the highest cells
    double m_lastRow = 0.0;
    Wall m_walls[4];
    std::vector<IonTerms> m_ions;    // the centres' places and phases; terms of no interval
    std::vector<double> m_endRadii;  // radii at the end of the last prepared step
    std::vector<IonTerms> m_stepTerms;     // the centres' terms over each prepared step in turn
    std::vector<PreparedStep> m_steps;
    Collision m_noEvent;             // the search's start in a prepared step: no event yet
    double m_wallReach = 0.0;        // walls farther than |d| times this are out of reach
    double m_radiusBound = 0.0;      // above every radius a centre can have, |R0| + |A|
    double m_growthBound = 0.0;      // above every rate of change of a radius, |A omega|
    KickRule m_kickRule = KickRule::Amplitude;
    double m_kickScale = 0.0;        // the kick along the normal is this times cos(theta)
    bool m_prepared = false;         // whether m_endRadii belong to a step of this set-up
    bool m_screened = false;         // whether mayMeetEvent() applies: sides along the axes, centres
    // Where the cells of a column and of a row begin, closed by -inf and +inf.
    std::vector<double> m_columnBounds;
    std::vector<double> m_rowBounds;
    double m_endTime = 0.0;
    bool m_continues = false;  // whether the first planned step starts where the last prepared one ended
};

#endif // ELECTRONSTEP_H
