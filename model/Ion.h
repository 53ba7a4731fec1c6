#ifndef ION_H
#define ION_H

// One fixed force centre; its radius pulsates by the law in PulsatingRadius.h.
struct Ion
{
    double x;      // position, length
    double y;
    double phase;  // phase of the radius oscillation, rad
};

#endif // ION_H
