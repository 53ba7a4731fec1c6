#ifndef HISTOGRAMDATASET_H
#define HISTOGRAMDATASET_H

#include <QVector>
#include <qwt_samples.h>
#include <qwt_series_data.h>

// Counts of values in 30 equal bins over [lower, upper), read in place by a
// histogram item: bin i carries its count in value and its edges in interval.
class HistogramDataSet : public QwtSeriesData<QwtIntervalSample>
{
public:
    HistogramDataSet();

    size_t size() const override;
    QwtIntervalSample sample(size_t i) const override;
    // From lower to upper across, from 0 up to the highest count.
    QRectF boundingRect() const override;

    // Lays the bins out anew over [lower, upper) and zeroes every count.
    void setRange(double lower, double upper);
    // Counts v into its bin; a value outside [lower, upper) or not finite
    // has no bin and is not counted.
    void addValue(double v);
    // Sets the count of bin i, 0 <= i < size().
    void setCount(int i, double count);

private:
    QVector<QwtIntervalSample> bins;
    double lower = 0.0;
    double upper = 100.0;
};

#endif // HISTOGRAMDATASET_H
