#ifndef LOGCURVE_H
#define LOGCURVE_H

#include <algorithm>
#include <cmath>
#include <memory>
#include <qwt_scale_map.h>
#include <qwt_series_data.h>

#include "LogSeries.h"

// A plot item (Curve: QwtPlotCurve or QwtPlotIntervalCurve) fed by a LogSeries<T>
// that draws only the samples over its canvas and one beyond either side, so a replot costs
// the same however long the log has grown. Where more than four samples fall on a pixel
// column on average (the user has zoomed far out), it draws instead, for every column, its
// first and last sample and, between them, two that hold the lowest and the highest values
// of the column's samples, so a replot costs a few milliseconds however many samples are
// in view.
template <typename Curve, typename T>
class LogCurve : public Curve
{
public:
    using Curve::Curve;

    void drawSeries(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                    const QRectF &canvasRect, int from, int to) const override
    {
        const auto *log = dynamic_cast<const LogSeries<T> *>(this->data());
        if (log && log->size() > 0) {
            if (to < 0)
                to = int(log->size()) - 1;
            // The canvas reaches a little past the ends of the scale.
            const double left = xMap.invTransform(canvasRect.left());
            const double right = xMap.invTransform(canvasRect.right());
            const auto inView = log->span(std::min(left, right), std::max(left, right));
            from = std::max(from, int(inView.first));
            to = std::min(to, int(inView.second));
            if (log->isOrdered() && left < right && to - from + 1 > 4 * canvasRect.width()) {
                drawOverview(*log, painter, xMap, yMap, canvasRect, from, to);
                return;
            }
        }
        Curve::drawSeries(painter, xMap, yMap, canvasRect, from, to);
    }

private:
    // The column samples of a draw; in place of the log only while the curve draws them.
    class Overview : public QwtArraySeriesData<T>
    {
    public:
        QVector<T> &samples() { return this->d_samples; }
        QRectF boundingRect() const override { return QRectF(); }
    };

    void drawOverview(const LogSeries<T> &log, QPainter *painter, const QwtScaleMap &xMap,
                      const QwtScaleMap &yMap, const QRectF &canvasRect, int from, int to) const
    {
        if (!overview)
            overview = std::make_unique<Overview>();
        QVector<T> &samples = overview->samples();
        samples.resize(0);
        // The samples beyond either side stay as they are, so the line leaves the canvas as
        // it does when every sample is drawn.
        samples.append(log.sample(size_t(from)));
        size_t first = size_t(from) + 1;
        const size_t last = size_t(to) - 1;
        for (double column = std::floor(canvasRect.left()); first <= last; column += 1.0) {
            const size_t pastColumn =
                std::min(log.firstFrom(xMap.invTransform(column + 1.0)), last + 1);
            if (pastColumn > first) {
                // The column's first and last samples as they are, so the line runs on to
                // the next column as it would; between them its lowest and highest values.
                const size_t lastInColumn = pastColumn - 1;
                samples.append(log.sample(first));
                if (lastInColumn > first + 1) {
                    const auto extremes =
                        log.extremes(first, lastInColumn, xMap.invTransform(column + 0.5));
                    samples.append(extremes.first);
                    samples.append(extremes.second);
                }
                if (lastInColumn > first)
                    samples.append(log.sample(lastInColumn));
                first = pastColumn;
            }
        }
        samples.append(log.sample(size_t(to)));
        // The curve draws what its data hold: the column samples take the log's place for
        // this one draw, a swap that neither copies nor announces a change.
        auto *self = const_cast<LogCurve *>(this);
        QwtSeriesData<T> *logData = self->swapData(overview.get());
        Curve::drawSeries(painter, xMap, yMap, canvasRect, 0, samples.size() - 1);
        self->swapData(logData);
    }

    mutable std::unique_ptr<Overview> overview;
};

#endif // LOGCURVE_H
