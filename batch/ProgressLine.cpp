/*
 * Draws a run's progress by rewriting one terminal line. show() drops calls that come too soon
 * after the last drawing, while finish() draws the full count at once and ends the line. Nothing
 * here locks, so finish() must not overlap a show() from a redrawing thread.
 */
#include "ProgressLine.h"

#include <QLocale>
#include <QString>
#include <unistd.h>

namespace {

constexpr qint64 IntervalMs = 250;

// 3725 s gives 1:02:05; the hours are not padded.
QString clockTime(qint64 seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}

bool ProgressLine::wanted(std::FILE *stream, bool quiet)
{
    return !quiet && isatty(fileno(stream));
}

ProgressLine::ProgressLine(std::FILE *stream, bool enabled, qint64 stepCount, double stepLength, double estimate)
    : m_stream(stream)
    , m_enabled(enabled)
    , m_stepCount(stepCount)
    , m_stepLength(stepLength)
    , m_estimate(estimate)
{
    m_clock.start();
}

void ProgressLine::show(qint64 stepsDone)
{
    if (!m_enabled)
        return;
    const qint64 now = m_clock.elapsed();
    if (m_lastShown >= 0 && now - m_lastShown < IntervalMs)
        return;
    m_lastShown = now;
    write(stepsDone);
}

void ProgressLine::finish()
{
    if (!m_enabled)
        return;
    write(m_stepCount);
    std::fputc('\n', m_stream);
    std::fflush(m_stream);
}

void ProgressLine::write(qint64 stepsDone)
{
    const QLocale russian(QLocale::Russian);
    const double elapsed = m_clock.elapsed() / 1000.0;
    // The rest is assumed to go at the mean pace so far: 25 of 100 steps in 30 s leave 30 * 75 /
    // 25 = 90 s.
    const qint64 left = stepsDone > 0 ? qint64(elapsed * double(m_stepCount - stepsDone) / double(stepsDone) + 0.5) : 0;
    // The step count must be above zero; the percentage rounds down, so 999 of 1000 shows 99.
    QString line = QStringLiteral("\r%1 %  t = %2 из %3  осталось %4 ")
                       .arg(100 * stepsDone / m_stepCount, 3)
                       .arg(russian.toString(double(stepsDone) * m_stepLength, 'f', 1))
                       .arg(russian.toString(double(m_stepCount) * m_stepLength, 'f', 1))
                       .arg(clockTime(left));
    if (m_estimate >= 0.0)
        line += QStringLiteral(" (оценка до счёта %1) ").arg(clockTime(qint64(m_estimate + 0.5)));
    std::fputs(line.toUtf8().constData(), m_stream);
    std::fflush(m_stream);
}
