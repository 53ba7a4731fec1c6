#ifndef PAGESTARTUP_H
#define PAGESTARTUP_H

#include <QVector>

#include "SimulationParams.h"

// The records that the demonstration page builds its model from at start-up, in order: the
// page's first record, then one for each control set to its start-up value (1000 electrons,
// the 12 x 10 grid, the spacing slider at 2). The model draws from one generator for all of
// them, so only the same sequence of set-ups gives the page's electrons.
class PageStartUp
{
public:
    static QVector<SimulationParams> records();
    // The record the page runs with at the end of its start-up.
    static SimulationParams lastRecord() { return records().constLast(); }
};

#endif // PAGESTARTUP_H
