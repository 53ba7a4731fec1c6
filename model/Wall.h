#ifndef WALL_H
#define WALL_H

// One side of the box as the line a x + b y + c = 0; (a, b) is the unit normal
// pointing into the box, so a x + b y + c is the signed distance, positive inside.
struct Wall
{
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
};

#endif // WALL_H
