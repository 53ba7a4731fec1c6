#ifndef CENTRETERMS_H
#define CENTRETERMS_H

#include <cstddef>
#include <vector>

#include "Ion.h"
#include "SimulationParams.h"
#include "StepGeometry.h"

// The terms of every centre's contact test that depend only on the centre and the time (its
// radius at a step's start and end), prepared once for all electrons over one step or several
// that follow each other. Only a plan with more steps than any before allocates; the prepared
// terms are read, never changed, while electrons move, and stay valid until the next plan.
class CentreTerms
{
public:
    // A prepared step: its interval and the terms of its centres, in the order of the grid.
    struct Step
    {
        Interval interval;
        const CircleTerms *centres;
    };

    void setUp(const SimulationParams &params, const std::vector<Ion> &ions);
    // Steps (>= 1) of dt each, the first from t0 and each next from the time the one before
    // ends, t + dt; every step is the same, bit for bit, as one planned on its own.
    void plan(double t0, double dt, int steps);
    // The terms of the centres from first up to last over the planned steps; separate ranges
    // may be prepared at the same time. Every centre must be prepared before electrons move.
    void prepare(size_t first, size_t last);

    size_t count() const { return m_centres.size(); }
    const std::vector<Step> &steps() const { return m_steps; }
    // The model time at the end of the last planned step.
    double endTime() const { return m_endTime; }
    // The most steps one plan should hold, so that the terms take a few megabytes at most;
    // at least 1.
    int longestPlan() const;

    // The place and phase of a centre; its terms belong to no interval.
    const CircleTerms &centre(size_t index) const { return m_centres[index]; }
    // The terms of a centre over an interval of its own, computed now.
    CircleTerms over(size_t index, const Interval &interval) const;

private:
    SimulationParams m_params{};
    std::vector<CircleTerms> m_centres;
    std::vector<double> m_endRadii;     // radii at the end of the last prepared step
    std::vector<CircleTerms> m_terms;   // the centres' terms over each planned step in turn
    std::vector<Step> m_steps;
    double m_endTime = 0.0;
    bool m_planned = false;    // whether m_endRadii belong to a step of this set-up
    bool m_continues = false;  // whether the first planned step starts where the last one ended
};

#endif // CENTRETERMS_H
