#ifndef POINTLOGSERIES_H
#define POINTLOGSERIES_H

#include <QPointF>

#include "LogSeries.h"

// Log of points (model time, mean speed) with its extent kept on every append().
class PointLogSeries : public LogSeries<QPointF>
{
public:
    QRectF boundingRect() const override;
    void append(const QPointF &point) override;

private:
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
};

#endif // POINTLOGSERIES_H
