/*
 * Widens a running extent as each point arrives, so boundingRect() need not walk the log.
 */
#include "PointLogSeries.h"

#include <algorithm>

QRectF PointLogSeries::boundingRect() const
{
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

void PointLogSeries::append(const QPointF &point)
{
    // The first point sets all four limits; starting from the zeros would pull the origin into the
    // extent.
    if (size() == 0) {
        minX = maxX = point.x();
        minY = maxY = point.y();
    } else {
        minX = std::min(minX, point.x());
        minY = std::min(minY, point.y());
        maxX = std::max(maxX, point.x());
        maxY = std::max(maxY, point.y());
    }
    LogSeries<QPointF>::append(point);
}
