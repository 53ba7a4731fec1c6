/*
 * Computes each centre's pulsating radius at the ends of consecutive steps and turns each pair
 * into contact terms. setUp() stores the centres, plan() lays out times and storage, and prepare()
 * fills that storage centre by centre. The final radii carry over to a following plan, so each
 * plan needs a full prepare() before the next.
 */
#include "CentreTerms.h"

#include "PulsatingRadius.h"

#include <algorithm>

namespace {

// The terms that one plan holds at most: 3 MB.
constexpr size_t MostPlannedTerms = size_t(1) << 16;

} // namespace

void CentreTerms::setUp(const SimulationParams &params, const std::vector<Ion> &ions)
{
    m_params = params;
    m_centres.clear();
    m_centres.reserve(ions.size());
    for (const Ion &ion : ions)
        m_centres.push_back(CircleTerms{ion.x, ion.y, ion.phase, 0.0, 0.0, 0.0});
    m_endRadii.assign(ions.size(), 0.0);
    m_terms.clear();
    m_steps.clear();
    // Otherwise a plan starting at the old end time would take the zeros above for radii.
    m_planned = false;
}

void CentreTerms::plan(double t0, double dt, int steps)
{
    // The radius at a step's start was computed, from the same time, as the last step's end.
    m_continues = m_planned && t0 == m_endTime;
    m_terms.resize(size_t(steps) * m_centres.size());
    m_steps.resize(size_t(steps));
    for (size_t k = 0; k < size_t(steps); ++k) {
        // The pointer is taken after the resize, which may move the storage.
        m_steps[k] = Step{intervalFrom(t0, dt), m_terms.data() + k * m_centres.size()};
        m_endTime = t0 + dt;
        t0 = m_endTime;
    }
    m_planned = true;
}

void CentreTerms::prepare(size_t first, size_t last)
{
    const size_t count = m_centres.size();
    for (size_t i = first; i < last; ++i) {
        const CircleTerms &centre = m_centres[i];
        double r1 = m_continues ? m_endRadii[i] : radiusAt(m_params, centre.phase, m_steps.front().interval.t0);
        for (size_t k = 0; k < m_steps.size(); ++k) {
            const Interval &interval = m_steps[k].interval;
            const double r2 = radiusAt(m_params, centre.phase, interval.t0 + interval.dt);
            m_terms[k * count + i] = circleTerms(centre.x, centre.y, centre.phase, r1, r2, interval.dt);
            r1 = r2;
        }
        m_endRadii[i] = r1;
    }
}

int CentreTerms::longestPlan() const
{
    // 100 centres give 65536 / 100 = 655 steps; the inner max avoids dividing by zero without
    // centres, the outer one keeps 1 beyond 65536 centres.
    return int(std::max(size_t(1), MostPlannedTerms / std::max(m_centres.size(), size_t(1))));
}

CircleTerms CentreTerms::over(size_t index, const Interval &interval) const
{
    const CircleTerms &centre = m_centres[index];
    return circleTerms(centre.x, centre.y, centre.phase, radiusAt(m_params, centre.phase, interval.t0),
                       radiusAt(m_params, centre.phase, interval.t0 + interval.dt), interval.dt);
}
