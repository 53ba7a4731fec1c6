/*
 * Lets the linear engine scale from 0, then corrects a step below 1, raising a top of 2.5 to 3.
 */
#include "CountScaleEngine.h"

#include <algorithm>
#include <cmath>

void CountScaleEngine::autoScale(int maxNumSteps, double &x1, double &x2, double &stepSize) const
{
    x1 = 0.0;
    x2 = std::max(x2, 1.0);
    QwtLinearScaleEngine::autoScale(maxNumSteps, x1, x2, stepSize);
    if (stepSize < 1.0) {
        stepSize = 1.0;
        x2 = std::ceil(x2);
    }
}
