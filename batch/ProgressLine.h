#ifndef PROGRESSLINE_H
#define PROGRESSLINE_H

#include <QElapsedTimer>
#include <QtGlobal>
#include <cstdio>

// The line on a terminal that shows how far a run has got: percent, model time, the time
// left and the estimate made before the run, rewritten in place a few times a second. Off, it writes nothing at all.
class ProgressLine
{
public:
    // Whether a progress line belongs on the stream: a terminal, and not asked to be quiet.
    static bool wanted(std::FILE *stream, bool quiet);

    // estimate: the run's time as estimated before it, in seconds; negative for none.
    ProgressLine(std::FILE *stream, bool enabled, qint64 stepCount, double stepLength, double estimate = -1.0);

    void show(qint64 stepsDone);
    // Shows the final state and ends the line.
    void finish();

private:
    void write(qint64 stepsDone);

    std::FILE *m_stream;
    bool m_enabled;
    qint64 m_stepCount;
    double m_stepLength;
    double m_estimate;
    QElapsedTimer m_clock;
    qint64 m_lastShown = -1;  // clock reading of the last line, ms
};

#endif // PROGRESSLINE_H
