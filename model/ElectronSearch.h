#ifndef ELECTRONSEARCH_H
#define ELECTRONSEARCH_H

#include <vector>

#include "Electron.h"

// Finding one electron among many, by place or by speed.
class ElectronSearch
{
public:
    // The index of the electron nearest to (x, y) no farther than reach, -1 where there is none;
    // of two equally near, the first.
    static int nearest(const std::vector<Electron> &electrons, double x, double y, double reach);
    // The index of the fastest electron, the first of equals; -1 where there are none.
    static int fastest(const std::vector<Electron> &electrons);
    // The mean speed, 0 where there are no electrons.
    static double meanSpeed(const std::vector<Electron> &electrons);
    static double speedOf(const Electron &electron);
};

#endif // ELECTRONSEARCH_H
