#ifndef WALL_H
#define WALL_H

// One side of the box as the line a x + b y + c = 0; (a, b) is the unit normal
// pointing into the box, so a x + b y + c is the signed distance, positive inside.
struct Wall
{
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;

    // The side from corner (px, py) to the next corner (qx, qy), going round the box
    // anticlockwise: a = py - qy, b = qx - px, c = -(a px + b py), divided by sqrt(a^2 + b^2).
    static Wall through(double px, double py, double qx, double qy);
};

#endif // WALL_H
