/*
 * Holds the index of the picked electron and a bounded queue of its positions, restarted by
 * follow() and lengthened by extend().
 */
#include "FollowedTrail.h"

#include <cmath>
#include <cstddef>

#include "LorentzGas.h"

namespace {

const std::size_t trailSteps = std::size_t(std::lround(FollowedTrail::TrailTime / LorentzGas::Tick));

} // namespace

bool FollowedTrail::follow(int index, const std::vector<Electron> &electrons)
{
    // Done before the comparison, so a bad index while none is followed counts as no change.
    if (index < 0 || std::size_t(index) >= electrons.size())
        index = -1;
    if (index == m_index)
        return false;
    m_index = index;
    m_points.clear();
    extend(electrons);
    return true;
}

void FollowedTrail::extend(const std::vector<Electron> &electrons)
{
    if (m_index < 0)
        return;
    const Electron &electron = electrons[std::size_t(m_index)];
    m_points.push_back({electron.x, electron.y});
    // One more point than steps, since the starting place counts too.
    while (m_points.size() > trailSteps + 1)
        m_points.pop_front();
}
