/*
 * Measures pace from the two ends of a sliding queue of clock and model times, and words it for
 * display. Recording trims the queue, the ratio of its ends gives the multiple of x1, and only a
 * multiple too far below the chosen pace becomes text.
 */
#include "PaceMeter.h"

#include <QLocale>

#include "ApplicationSetUp.h"
#include "LorentzGas.h"

#include <cmath>

namespace {

// Model time per millisecond at x1: a step every tick.
constexpr double NormalRate = LorentzGas::Tick / Pace::TickMs;

} // namespace

void PaceMeter::record(qint64 clockMs, double modelTime)
{
    m_records.push_back({clockMs, modelTime});
    // The newest record at least a Window old stays as the start: at 1400 ms, records at 0 and 390
    // lose only the first, leaving a span of 1010 ms.
    while (m_records.size() > 2 && m_records[1].clockMs <= clockMs - Window)
        m_records.pop_front();
}

std::optional<double> PaceMeter::reached() const
{
    if (m_records.size() < 2)
        return std::nullopt;
    const Record &first = m_records.front();
    const Record &last = m_records.back();
    const qint64 span = last.clockMs - first.clockMs;
    // Below 900 ms there is no answer, which also keeps the divisor above zero.
    if (span < Window * 9 / 10)
        return std::nullopt;
    return (last.modelTime - first.modelTime) / (double(span) * NormalRate);
}

QString PaceMeter::shortfall(const Pace &chosen) const
{
    const std::optional<double> multiple = reached();
    const double wanted = double(chosen.steps) / chosen.ticks;
    // For a choice of x20, x18 or more gives an empty string.
    if (!multiple || *multiple >= KeepsUp * wanted)
        return QString();
    return QStringLiteral("%1 → %2").arg(chosen.text(), paceText(*multiple));
}

QString PaceMeter::paceText(double multiple)
{
    const QLocale locale = programLocale();
    if (multiple >= 2.0)
        return QStringLiteral("×%1").arg(locale.toString(std::lround(multiple)));
    // From 0.995 up, two decimals would round to 1 or more, so one is enough.
    const int decimals = multiple >= 0.995 ? 1 : 2;
    QString digits = locale.toString(multiple, 'f', decimals);
    // "×0,50" reads as "×0,5"; "×1,0" as "×1".
    const QChar comma = locale.decimalPoint();
    // Once the separator is chopped the loop ends, so "0,00" stops at "0".
    while (digits.contains(comma) && (digits.endsWith('0') || digits.endsWith(comma)))
        digits.chop(1);
    return QStringLiteral("×%1").arg(digits);
}
