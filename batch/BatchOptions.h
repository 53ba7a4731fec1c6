#ifndef BATCHOPTIONS_H
#define BATCHOPTIONS_H

#include <QString>
#include <optional>

#include "ElectronStep.h"
#include "KickRule.h"
#include "SimulationParams.h"

// What one run of the batch command is asked to do. Times in units of model time.
struct BatchOptions
{
    SimulationParams params;        // the record of the run
    KickRule kick;                  // what a scattering adds
    double contactMargin = ElectronStep::ContactMargin;  // how far outside the surface a scattering
                                                         // leaves the electron
    std::optional<quint32> seed;    // the generator's seed; none for the page's sequence
    double time;                    // model time to run
    double every;                   // model time between samples
    int stepsPerUnit;               // steps in one unit of model time
    QString output;                 // the samples' CSV file; empty for standard output
    QString histogram;              // the histograms' CSV file; empty for none
    QString plot;                   // the picture of the plots; empty for none
    bool theory;                    // the theory's estimates drawn on the picture
    QString trace;                  // the path of one electron, step by step; empty for none
    qint64 traceElectron;           // its index, -1 for none
    int threads;                    // threads of the time step
    bool quiet;                     // no progress line
    bool force;                     // run even where the estimate exceeds a day
};

#endif // BATCHOPTIONS_H
