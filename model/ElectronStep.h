#ifndef ELECTRONSTEP_H
#define ELECTRONSTEP_H

#include <cstddef>
#include <vector>

#include "CentreTerms.h"
#include "Collision.h"
#include "Electron.h"
#include "EventCounts.h"
#include "EventScreen.h"
#include "Ion.h"
#include "KickRule.h"
#include "SimulationParams.h"
#include "StepGeometry.h"
#include "VectorScreen.h"
#include "Wall.h"

// One time step of the gas for given electrons: each flies in a straight line until its first
// event, a reflection at a wall of the box or a scattering at one of the pulsating centres in
// the grid cells its path spans. The rest of the step after an event is searched in the same
// way, as a step of its own, until the step is used up. A long flight is searched cell by
// cell along its path, in the order it crosses them, up to the cells it reaches after its
// first event; the event is the one the rectangle's search would find. Only a flight that would meet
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
    // A scattered electron is put this far outside the surface of the centre, unless changed.
    static constexpr double ContactMargin = 0.1;

    void setUp(const SimulationParams &params, double width, double height, const Wall (&walls)[4],
               const std::vector<Ion> &ions);
    // The kick of a scattering, KickRule::Amplitude until changed; kept over setUp().
    void setKickRule(KickRule rule);
    // The distance outside the surface at which a scattering leaves the electron,
    // ContactMargin until changed; kept over setUp().
    void setContactMargin(double margin) { m_contactMargin = margin; }
    // Whether electrons are screened four at a time where VectorScreen is offered; at first
    // VectorScreen::chosen(); kept over setUp(). The results are the same bit for bit.
    void setVectorScreen(bool on);
    // Prepares the step from model time t0 over the interval dt.
    void begin(double t0, double dt) { begin(t0, dt, 1); }
    // Prepares steps (>= 1) of dt each, the first from t0 and each next from the time the one
    // before ends, t + dt; every step is the same, bit for bit, as one prepared on its own.
    void begin(double t0, double dt, int steps);
    // begin() in two parts: the steps' times, then the terms of the centres from first up to
    // last over those steps, which separate ranges of centres may compute at the same time.
    // Every centre's terms must be computed before electrons move.
    void planSteps(double t0, double dt, int steps) { m_centres.plan(t0, dt, steps); }
    void prepareCentres(size_t first, size_t last) { m_centres.prepare(first, last); }
    size_t centreCount() const { return m_centres.count(); }
    int preparedSteps() const { return int(m_centres.steps().size()); }
    // The model time at the end of the last prepared step.
    double endTime() const { return m_centres.endTime(); }
    // The most steps one begin() should prepare, so that their centres' terms take a few
    // megabytes at most; at least 1.
    int longestPreparation() const { return m_centres.longestPlan(); }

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
    void advance(Electron &electron, const CentreTerms::Step &step, EventCounts &counts) const;
    // The electrons over one step, screened four at a time, the ones not cleared then one by one.
    void advanceScreenedInLanes(Electron *first, Electron *last, const CentreTerms::Step &step,
                                EventCounts &counts) const;
    void followEvents(Electron &electron, const CentreTerms::Step &step, EventCounts &counts) const;
    void followRest(Electron &electron, Interval rest, Collision last, EventCounts &counts) const;
    // The end of a chain cut at the limit: the rest flown, then the electron folded into the
    // box and put outside the disc of its cell as it is at the rest's end.
    void endCutChain(Electron &electron, const Interval &rest, EventCounts &counts) const;
    Collision firstEvent(const Electron &electron, const CentreTerms::Step &step) const;
    bool restMayMeetEvent(const Electron &electron, const Interval &rest, const Collision &last) const;
    // The search: the earliest event over the interval, with the terms that centreTerms(index)
    // points to for each centre of the cells the segment spans; none where it gives a null
    // pointer.
    template <typename CentreTermsOf>
    Collision earliestEvent(const Electron &electron, const Interval &interval, CentreTermsOf centreTerms) const;
    // Whether the search along the flight finds what the rectangle's would, for the electron
    // over the interval: the electron outruns every radius' change by far, and the discs keep
    // a margin from their cells' sides far above the rounding of a root's place.
    bool flightSearchHolds(const Electron &electron, double speedSquared, const Interval &interval) const;
    // The centres of the cells of the segment's rectangle that it crosses, strip by strip
    // along its major axis, until a strip starts after the event found.
    template <typename CentreTermsOf>
    void searchAlongFlight(const Electron &electron, double speedSquared, const Interval &interval,
                           CentreTermsOf centreTerms, Collision &event) const;
    template <typename CentreTermsOf>
    void searchCentre(const Electron &electron, double speedSquared, const Interval &interval, size_t index,
                      CentreTermsOf centreTerms, Collision &event) const;
    // d = a vx + b vy and distance = a x + b y + c of the wall.
    void findWallCollision(const Electron &electron, const Wall &wall, double d, double distance,
                           const Interval &interval, Collision &event) const;
    void findIonCollision(const Electron &electron, const CircleTerms &centre, size_t index, double s,
                             const Interval &interval, Collision &event) const;
    void applyEvent(Electron &electron, const Collision &event, EventCounts &counts) const;
    // Each side the electron is folded back across counts as a reflection.
    void keepInsideBox(Electron &electron, EventCounts &counts) const;

    SimulationParams m_params{};
    double m_width = 0.0;
    double m_height = 0.0;
    Wall m_walls[4];
    CellGrid m_grid;
    CentreTerms m_centres;
    EventScreen m_screen;
    VectorScreen m_vectorScreen;
    bool m_vectorScreenWanted = VectorScreen::chosen();
    bool m_screensInLanes = false;  // the screen applies and the vector screen is wanted and offered
    KickRule m_kickRule = KickRule::Amplitude;
    double m_kickScale = 0.0;  // the kick along the normal is this times cos(theta)
    double m_contactMargin = ContactMargin;
    double m_radiusBound = 0.0;  // |R0| + |A|, above every radius
    double m_cellMargin = 0.0;   // the least gap between a disc and its cell's sides
};

#endif // ELECTRONSTEP_H
