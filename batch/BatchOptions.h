#ifndef BATCHOPTIONS_H
#define BATCHOPTIONS_H

#include <QString>

#include "SimulationParams.h"

// What one run of the batch command is asked to do. Times in units of model time.
struct BatchOptions
{
    SimulationParams params;  // the record of the run
    double time;              // model time to run
    double every;             // model time between samples
    QString output;           // the samples' CSV file; empty for standard output
    QString histogram;        // the histograms' CSV file; empty for none
    QString plot;             // the picture of the plots; empty for none
    QString trace;            // the path of one electron, step by step; empty for none
    qint64 traceElectron;     // its index, -1 for none
    int threads;              // threads of the time step
    bool quiet;               // no progress line
};

#endif // BATCHOPTIONS_H
