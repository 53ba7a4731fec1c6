#ifndef COUNTSCALEENGINE_H
#define COUNTSCALEENGINE_H

#include <qwt_scale_engine.h>

// Scale of a count axis: it starts at 0 and steps in whole counts; with no counts yet
// it runs from 0 to 1.
class CountScaleEngine : public QwtLinearScaleEngine
{
public:
    void autoScale(int maxNumSteps, double &x1, double &x2, double &stepSize) const override;
};

#endif // COUNTSCALEENGINE_H
