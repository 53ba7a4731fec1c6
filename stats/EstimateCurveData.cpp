#include "EstimateCurveData.h"

#include <algorithm>
#include <utility>

namespace {

// Enough for the slight bend of the rms estimate on a canvas some hundred pixels wide.
constexpr size_t PointCount = 200;

}

EstimateCurveData::EstimateCurveData(Speed speed)
    : QwtSyntheticPointData(PointCount)
    , m_speed(std::move(speed))
{
}

double EstimateCurveData::x(uint index) const
{
    return std::max(0.0, QwtSyntheticPointData::x(index));
}

double EstimateCurveData::y(double time) const
{
    return m_speed(time);
}
