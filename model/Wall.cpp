/*
 * Builds a unit-normal line from two corners, which must differ: equal ones give NaN.
 */
#include "Wall.h"

#include <cmath>

Wall Wall::through(double px, double py, double qx, double qy)
{
    const double a = py - qy;
    const double b = qx - px;
    const double c = -(a * px + b * py);
    const double length = std::sqrt(a * a + b * b);
    return Wall{a / length, b / length, c / length};
}
