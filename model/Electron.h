#ifndef ELECTRON_H
#define ELECTRON_H

// One point electron.
struct Electron
{
    double x;   // position, length
    double y;
    double vx;  // velocity, length per time unit
    double vy;
};

// vx^2 + vy^2, in length^2 per time unit^2.
inline double squaredSpeed(const Electron &e)
{
    return e.vx * e.vx + e.vy * e.vy;
}

#endif // ELECTRON_H
