#ifndef PACE_H
#define PACE_H

#include <QString>
#include <vector>

// How fast model time runs against the clock: `steps` steps of 1/60 every `ticks` ticks of
// the viewer's 16 ms timer. One of the two is 1.
struct Pace
{
    // The viewer's timer, milliseconds a tick.
    static constexpr int TickMs = 16;

    int steps;
    int ticks;

    // The page's choices, slowest first: x1/4, x1/2, x1, x2, x5, x10, x20.
    static const std::vector<Pace> &choices();
    // The index of x1, today's pace and the default.
    static constexpr int NormalChoice = 2;

    // "×¼", "×½", "×1", "×20", …
    QString text() const;
};

#endif // PACE_H
