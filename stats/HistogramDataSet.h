#ifndef HISTOGRAMDATASET_H
#define HISTOGRAMDATASET_H

#include <QVector>
#include <qwt_samples.h>
#include <qwt_series_data.h>

// Counts in SpeedSample::BinCount equal bins over [lower, upper), read in place by a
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
    // Zero counts over [0, 100), as the data set starts.
    void clear() { setRange(0.0, 100.0); }
    // Sets the count of bin i, 0 <= i < size().
    void setCount(int i, double count);

private:
    QVector<QwtIntervalSample> bins;
    double lower;
    double upper;
};

#endif // HISTOGRAMDATASET_H
