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

#endif // ELECTRON_H
