#ifndef FOLLOWEDTRAIL_H
#define FOLLOWEDTRAIL_H

#include <deque>
#include <vector>

#include "Electron.h"

// The one electron a view follows, and its places after each step since it was picked, the
// last TrailTime of model time of them, oldest first. Plain C++: the desktop's viewer and the
// page's kernel both keep one.
class FollowedTrail
{
public:
    static constexpr double TrailTime = 3.0;

    struct Point
    {
        double x;
        double y;
    };

    // The followed electron's index, -1 for none.
    int index() const { return m_index; }
    const std::deque<Point> &points() const { return m_points; }

    // Follows electron `index` of `electrons` from its place now; -1, or an index beyond the
    // electrons, ends following. False where the electron followed stays the same.
    bool follow(int index, const std::vector<Electron> &electrons);
    // The followed electron's place after a step; nothing while none is followed.
    void extend(const std::vector<Electron> &electrons);

private:
    int m_index = -1;
    std::deque<Point> m_points;
};

#endif // FOLLOWEDTRAIL_H
