#ifndef LOGCURVE_H
#define LOGCURVE_H

#include <algorithm>
#include <qwt_scale_map.h>

#include "LogSeries.h"

// A plot item (Curve: QwtPlotCurve or QwtPlotIntervalCurve) fed by a LogSeries<T>
// that draws only the samples over its canvas and one beyond either side, so a replot costs
// the same however long the log has grown.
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
        }
        Curve::drawSeries(painter, xMap, yMap, canvasRect, from, to);
    }
};

#endif // LOGCURVE_H
