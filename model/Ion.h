#ifndef ION_H
#define ION_H

// One fixed force centre; its radius pulsates as R0 + A sin(omega t + phase).
struct Ion
{
    double x;      // position, length
    double y;
    double phase;  // phase of the radius oscillation, rad
};

#endif // ION_H
