#ifndef SAMPLETEXT_H
#define SAMPLETEXT_H

#include <string>

#include "Electron.h"
#include "SampleRow.h"

class SpeedSample;

// The lines of an experiment's CSV files, the same from the batch command, the desktop page
// and the page in a browser. Comma separated, each line ending in "\n", numbers with a
// decimal point and 17 significant digits (every double reads back exactly), whatever the
// locale. Plain C++.
//   samples:    the columns of sampleColumns (time,mean,min,max,rms,centre_collisions,...)
//   histograms: time,lower,upper,count_0,...,count_29 (the bins of SpeedSample)
//   traces:     time,x,y,vx,vy,speed (one electron, a line per step)
class SampleText
{
public:
    // "time,mean,...", without the line's end.
    static std::string samplesColumnNames();
    static std::string samplesHeader();
    static std::string sampleLine(const SampleRow &row);
    static std::string histogramHeader();
    static std::string histogramLine(const SpeedSample &sample);
    static std::string traceHeader();
    static std::string traceLine(double time, const Electron &electron);
};

#endif // SAMPLETEXT_H
