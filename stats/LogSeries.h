#ifndef LOGSERIES_H
#define LOGSERIES_H

#include <QPair>
#include <QPointF>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <qwt_samples.h>
#include <qwt_series_data.h>

// How a log packs one sample: its x in double precision, its other values as floats.
template <typename T>
struct LogSampleLayout;

template <>
struct LogSampleLayout<QPointF>
{
    static constexpr int values = 1;
    static double x(const QPointF &p) { return p.x(); }
    static void pack(const QPointF &p, float *out) { out[0] = float(p.y()); }
    static QPointF unpack(double x, const float *in) { return QPointF(x, double(in[0])); }
};

template <>
struct LogSampleLayout<QwtIntervalSample>
{
    static constexpr int values = 2;
    static double x(const QwtIntervalSample &s) { return s.value; }
    static void pack(const QwtIntervalSample &s, float *out)
    {
        out[0] = float(s.interval.minValue());
        out[1] = float(s.interval.maxValue());
    }
    static QwtIntervalSample unpack(double x, const float *in)
    {
        return QwtIntervalSample(x, double(in[0]), double(in[1]));
    }
};

// A growing log of samples that a plot item reads in place. Subclasses keep
// the log's extent up to date in append(), so boundingRect() costs constant time.
//
// A log left running holds a sample per unit of model time without end, so it keeps
// only its newest block of samples as they came; each full block before it is packed:
// its x values, evenly spaced as the sampling makes them, as a first value and a
// spacing (plus a float offset per sample where they are not), its other values as
// floats. A packed sample differs from the one appended by a few parts in 10^8 of
// the value, far below a pixel at any scale the plot shows.
template <typename T>
class LogSeries : public QwtSeriesData<T>
{
public:
    size_t size() const override { return size_t(packed.size()) * BlockSize + size_t(recent.size()); }
    T sample(size_t i) const override;
    QRectF boundingRect() const override = 0;

    // Empties the log; the extent kept by a subclass stays until the next append().
    virtual void clear();
    virtual void append(const T &sample);

    // The first and last index of the samples a line through the log needs to cover
    // x1..x2: those inside and one on either side. The whole log if its x values have
    // ever decreased. Meaningful only while the log is not empty.
    QPair<size_t, size_t> span(double x1, double x2) const;

    // Whether the x values have never decreased; only then are the two below meaningful.
    bool isOrdered() const { return ordered; }
    // The first index whose x is at least `x` (size() if there is none).
    size_t firstFrom(double x) const;
    // The two samples at `x` that hold the lowest and the highest of each value (each as
    // packed, to a float) over the samples first..last; a line through the two draws all
    // that a pixel column can show of them. Costs a few steps per Summary of samples.
    QPair<T, T> extremes(size_t first, size_t last, double x) const;

private:
    using Layout = LogSampleLayout<T>;
    static constexpr int BlockSize = 4096;
    // Samples per summary of their lowest and highest values.
    static constexpr size_t SummarySize = 64;

    struct PackedBlock
    {
        double firstX = 0.0;
        double stepX = 0.0;
        QVector<float> xOffsets;  // from firstX + i * stepX; empty where the spacing is even
        QVector<float> values;    // Layout::values per sample
        double xAt(int i) const { return firstX + i * stepX + (xOffsets.isEmpty() ? 0.0 : xOffsets[i]); }
    };

    double xAt(size_t i) const;
    void valuesAt(size_t i, float *values) const;
    void summarize(const T &sample);
    void packRecent();

    QVector<PackedBlock> packed;
    QVector<T> recent;
    // Lowest and highest of each value over every SummarySize samples, Layout::values each.
    QVector<float> summaryLows;
    QVector<float> summaryHighs;
    bool ordered = true;
};

template <typename T>
T LogSeries<T>::sample(size_t i) const
{
    const int block = int(i / BlockSize);
    const int index = int(i % BlockSize);
    if (block == packed.size())
        return recent[index];
    const PackedBlock &b = packed[block];
    return Layout::unpack(b.xAt(index), b.values.constData() + index * Layout::values);
}

template <typename T>
void LogSeries<T>::clear()
{
    packed.clear();
    recent.clear();
    summaryLows.clear();
    summaryHighs.clear();
    ordered = true;
}

template <typename T>
void LogSeries<T>::append(const T &sample)
{
    if (!recent.isEmpty() || !packed.isEmpty())
        ordered = ordered && Layout::x(sample) >= xAt(size() - 1);
    summarize(sample);
    if (recent.capacity() < BlockSize)
        recent.reserve(BlockSize);
    recent.append(sample);
    if (recent.size() == BlockSize)
        packRecent();
}

template <typename T>
QPair<size_t, size_t> LogSeries<T>::span(double x1, double x2) const
{
    const size_t count = size();
    if (!ordered || count == 0)
        return qMakePair(size_t(0), count == 0 ? size_t(0) : count - 1);
    const size_t first = firstFrom(x1);
    const size_t pastLast = firstFrom(std::nextafter(x2, HUGE_VAL));
    return qMakePair(first == 0 ? 0 : first - 1, std::min(pastLast, count - 1));
}

template <typename T>
size_t LogSeries<T>::firstFrom(double x) const
{
    size_t low = 0;
    size_t high = size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (xAt(middle) < x)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

template <typename T>
QPair<T, T> LogSeries<T>::extremes(size_t first, size_t last, double x) const
{
    float lows[Layout::values];
    float highs[Layout::values];
    valuesAt(first, lows);
    std::copy(lows, lows + Layout::values, highs);
    const auto take = [&lows, &highs](const float *lowValues, const float *highValues) {
        for (int v = 0; v < Layout::values; ++v) {
            lows[v] = std::min(lows[v], lowValues[v]);
            highs[v] = std::max(highs[v], highValues[v]);
        }
    };
    size_t i = first + 1;
    while (i <= last) {
        if (i % SummarySize == 0 && i + SummarySize - 1 <= last) {
            const int summary = int(i / SummarySize) * Layout::values;
            take(summaryLows.constData() + summary, summaryHighs.constData() + summary);
            i += SummarySize;
        } else {
            float values[Layout::values];
            valuesAt(i, values);
            take(values, values);
            ++i;
        }
    }
    return qMakePair(Layout::unpack(x, lows), Layout::unpack(x, highs));
}

template <typename T>
double LogSeries<T>::xAt(size_t i) const
{
    const int block = int(i / BlockSize);
    const int index = int(i % BlockSize);
    return block == packed.size() ? Layout::x(recent[index]) : packed[block].xAt(index);
}

template <typename T>
void LogSeries<T>::valuesAt(size_t i, float *values) const
{
    const int block = int(i / BlockSize);
    const int index = int(i % BlockSize);
    if (block == packed.size()) {
        Layout::pack(recent[index], values);
        return;
    }
    const float *stored = packed[block].values.constData() + index * Layout::values;
    std::copy(stored, stored + Layout::values, values);
}

template <typename T>
void LogSeries<T>::summarize(const T &sample)
{
    float values[Layout::values];
    Layout::pack(sample, values);
    if (size() % SummarySize == 0) {
        for (int v = 0; v < Layout::values; ++v) {
            summaryLows.append(values[v]);
            summaryHighs.append(values[v]);
        }
        return;
    }
    float *lows = summaryLows.data() + summaryLows.size() - Layout::values;
    float *highs = summaryHighs.data() + summaryHighs.size() - Layout::values;
    for (int v = 0; v < Layout::values; ++v) {
        lows[v] = std::min(lows[v], values[v]);
        highs[v] = std::max(highs[v], values[v]);
    }
}

template <typename T>
void LogSeries<T>::packRecent()
{
    PackedBlock block;
    block.firstX = Layout::x(recent.first());
    block.stepX = (Layout::x(recent.last()) - block.firstX) / (BlockSize - 1);
    // Even spacing is taken where it reproduces every x to 1e-10 of its size.
    bool even = true;
    QVector<float> offsets(BlockSize);
    block.values = QVector<float>(BlockSize * Layout::values);  // allocated to size, no room to grow
    for (int i = 0; i < BlockSize; ++i) {
        const double x = Layout::x(recent[i]);
        const double offset = x - (block.firstX + i * block.stepX);
        offsets[i] = float(offset);
        even = even && std::abs(offset) <= 1e-10 * std::max(1.0, std::abs(x));
        Layout::pack(recent[i], block.values.data() + i * Layout::values);
    }
    if (!even)
        block.xOffsets = offsets;
    packed.append(block);
    recent.resize(0);
}

#endif // LOGSERIES_H
