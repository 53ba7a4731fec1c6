#ifndef TICKBUDGET_H
#define TICKBUDGET_H

// The share of a clock's tick that the model's steps may take, so that every tick still ends
// in a frame where the gas costs more than the clock leaves (a hot gas at a fast pace): the
// steps that do not fit are left for later ticks, and the pace reached falls short of the
// one chosen. The steps themselves are the same, only later.
class TickBudget
{
public:
    // Of a 16 ms tick; the rest is the frame, its swap and the plots.
    static constexpr double ModelShareMs = 10.0;

    explicit TickBudget(double shareMs = ModelShareMs) : m_shareMs(shareMs) {}

    // How many of `steps` steps the next call may make `elapsedMs` into the tick, at the
    // cost the last call showed: one at the tick's start whatever it costs (and while the
    // cost is unknown), afterwards those that fit in what is left, possibly none.
    int stepsThatFit(double elapsedMs, int steps, bool tickStart) const;
    // A call of `steps` steps took `ms`.
    void record(int steps, double ms);
    // After a change of the model the cost is unknown again.
    void forget() { m_msPerStep = Unknown; }

private:
    static constexpr double Unknown = -1.0;
    double m_shareMs;
    double m_msPerStep = Unknown;
};

#endif // TICKBUDGET_H
