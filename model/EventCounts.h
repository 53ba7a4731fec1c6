#ifndef EVENTCOUNTS_H
#define EVENTCOUNTS_H

#include <algorithm>
#include <cstdint>

// Events applied to electrons: scatterings at centres and reflections at the walls of the
// box (a fold that puts an escaped electron back inside counts as a reflection); the most
// events one electron met in one step; and the steps whose chain of events was cut at the
// safety limit.
struct EventCounts
{
    std::uint64_t centreCollisions = 0;
    std::uint64_t wallReflections = 0;
    std::uint64_t longestChain = 0;
    std::uint64_t cutChains = 0;

    EventCounts &operator+=(const EventCounts &other)
    {
        centreCollisions += other.centreCollisions;
        wallReflections += other.wallReflections;
        longestChain = std::max(longestChain, other.longestChain);
        cutChains += other.cutChains;
        return *this;
    }
};

#endif // EVENTCOUNTS_H
