#ifndef LOGSERIES_H
#define LOGSERIES_H

#include <QVector>
#include <qwt_series_data.h>

// A growing log of samples that a plot item reads in place. Subclasses keep
// the log's extent up to date in append(), so boundingRect() costs constant time.
template <typename T>
class LogSeries : public QwtSeriesData<T>
{
public:
    size_t size() const override { return size_t(samples.size()); }
    T sample(size_t i) const override { return samples[int(i)]; }
    QRectF boundingRect() const override = 0;

    // Empties the log; the extent kept by a subclass stays until the next append().
    virtual void clear() { samples.clear(); }
    virtual void append(const T &sample) { samples.append(sample); }

private:
    QVector<T> samples;
};

#endif // LOGSERIES_H
