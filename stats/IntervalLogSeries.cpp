/*
 * Widens a stored extent before handing each sample to the base log.
 */
#include "IntervalLogSeries.h"

#include <algorithm>

QRectF IntervalLogSeries::boundingRect() const
{
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

void IntervalLogSeries::append(const QwtIntervalSample &sample)
{
    const double low = sample.interval.minValue();
    const double high = sample.interval.maxValue();
    // size() does not count this sample yet. The first one, also after clear(), replaces the
    // extent, or old limits would linger.
    if (size() == 0) {
        minX = maxX = sample.value;
        minY = low;
        maxY = high;
    } else {
        minX = std::min(minX, sample.value);
        minY = std::min(minY, low);
        maxX = std::max(maxX, sample.value);
        maxY = std::max(maxY, high);
    }
    LogSeries<QwtIntervalSample>::append(sample);
}
