#ifndef EVENTCOUNTS_H
#define EVENTCOUNTS_H

#include <cstdint>

// Events applied to electrons: scatterings at centres and reflections at the walls of the
// box (a fold that puts an escaped electron back inside counts as a reflection).
struct EventCounts
{
    std::uint64_t centreCollisions = 0;
    std::uint64_t wallReflections = 0;

    EventCounts &operator+=(const EventCounts &other)
    {
        centreCollisions += other.centreCollisions;
        wallReflections += other.wallReflections;
        return *this;
    }
};

#endif // EVENTCOUNTS_H
