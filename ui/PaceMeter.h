#ifndef PACEMETER_H
#define PACEMETER_H

#include <QString>
#include <QtGlobal>

#include <deque>
#include <optional>

#include "Pace.h"

// The pace the page reaches: the model time made over the last second of the clock against
// the model time a pace of x1 makes in a second (a step of 1/60 every 16 ms tick).
class PaceMeter
{
public:
    // How long the pace is measured over, in milliseconds of the clock.
    static constexpr qint64 Window = 1000;
    // A pace reached at this share of the chosen one or more keeps up with it.
    static constexpr double KeepsUp = 0.9;

    // The model stands at modelTime at clockMs (any monotonic clock, milliseconds).
    void record(qint64 clockMs, double modelTime);
    // Forgets every record: after a rebuild, a change of pace, a stop.
    void clear() { m_records.clear(); }

    // The pace reached over the last Window, as a multiple of x1; none until the records
    // span most of a Window.
    std::optional<double> reached() const;
    // "×20 → ×11" where the pace reached falls short of the chosen one, else empty.
    QString shortfall(const Pace &chosen) const;
    // "×11", "×1,5", "×0,25": the pace reached as the page writes it.
    static QString paceText(double multiple);

private:
    struct Record
    {
        qint64 clockMs;
        double modelTime;
    };
    std::deque<Record> m_records;
};

#endif // PACEMETER_H
