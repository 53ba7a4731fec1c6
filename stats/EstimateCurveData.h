#ifndef ESTIMATECURVEDATA_H
#define ESTIMATECURVEDATA_H

#include <functional>

#include <qwt_point_data.h>

// A speed estimate over model time as a curve's points, computed afresh over the time span
// that the plot shows; before time 0 the points stay at time 0.
class EstimateCurveData : public QwtSyntheticPointData
{
public:
    using Speed = std::function<double(double time)>;

    explicit EstimateCurveData(Speed speed);

    double x(uint index) const override;
    double y(double time) const override;

private:
    Speed m_speed;
};

#endif // ESTIMATECURVEDATA_H
