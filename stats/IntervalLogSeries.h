#ifndef INTERVALLOGSERIES_H
#define INTERVALLOGSERIES_H

#include <qwt_samples.h>

#include "LogSeries.h"

// Log of intervals (model time, lowest to highest speed) with its extent
// kept on every append(): x over the sample values, y from the lowest
// interval minimum to the highest interval maximum.
class IntervalLogSeries : public LogSeries<QwtIntervalSample>
{
public:
    QRectF boundingRect() const override;
    void append(const QwtIntervalSample &sample) override;

private:
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
};

#endif // INTERVALLOGSERIES_H
