#ifndef COSTESTIMATE_H
#define COSTESTIMATE_H

#include "BatchOptions.h"

// What a run will cost on this machine, before it starts. The theory's heating law gives the
// mean speed over the run, <v>(t) = v0 + rate t, and with the free path between any two
// reflections, l = pi |Q| / |dQ| with the box's sides, the events the electrons meet:
// N (v0 T + rate T^2 / 2) / l. The time of an electron's step and of an event are measured
// on small gases of the record at its speed and at a far higher one; the run's time is then
// N S alpha + events beta, shared over the threads the process may use.
class CostEstimate
{
public:
    explicit CostEstimate(const BatchOptions &options);

    double events() const { return m_events; }
    double endSpeed() const { return m_endSpeed; }
    // Wall-clock seconds; measure() first.
    double seconds() const { return m_seconds; }
    // Whether the run may well take longer than a day, by a bound far above any machine's
    // times, so that runs far below it need no measurement.
    bool mayExceed(double seconds) const;
    // Times the step on this machine and makes seconds() of it.
    void measure();

private:
    BatchOptions m_options;
    double m_electronSteps;
    double m_events;
    double m_endSpeed;
    double m_seconds = 0.0;
};

#endif // COSTESTIMATE_H
