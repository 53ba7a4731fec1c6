/*
 * Keeps ready-made bins that sample() hands out by index. The constructor fixes their number;
 * setRange() rebuilds them all, so counts have to be set after it.
 */
#include "HistogramDataSet.h"

#include <algorithm>

#include "SpeedSample.h"

HistogramDataSet::HistogramDataSet()
    : bins(SpeedSample::BinCount)
{
    clear();
}

size_t HistogramDataSet::size() const
{
    return size_t(bins.size());
}

QwtIntervalSample HistogramDataSet::sample(size_t i) const
{
    return bins[int(i)];
}

QRectF HistogramDataSet::boundingRect() const
{
    double highest = 0.0;
    for (const QwtIntervalSample &bin : bins)
        highest = std::max(highest, bin.value);
    return QRectF(lower, 0.0, upper - lower, highest);
}

void HistogramDataSet::setRange(double lower, double upper)
{
    this->lower = lower;
    this->upper = upper;
    const int binCount = bins.size();
    const double span = upper - lower;
    // Edges are computed from i, not by adding up widths, so neighbouring bins share exactly the
    // same edge.
    for (int i = 0; i < binCount; ++i)
        bins[i] = QwtIntervalSample(0.0, span * i / binCount + lower, span * (i + 1) / binCount + lower);
}

void HistogramDataSet::setCount(int i, double count)
{
    bins[i].value = count;
}
