#ifndef SAMPLECSV_H
#define SAMPLECSV_H

#include <QByteArray>
#include <QString>

class QIODevice;

#include "Electron.h"
#include "SampleRow.h"

class SampleHistory;
class SpeedSample;

// The two CSV files of an experiment, the same from the batch command and from the page.
// Comma separated, one line per sample ending in "\n", numbers with a decimal point and
// 17 significant digits (every double reads back exactly), whatever the locale.
//   samples:    the columns of sampleColumns (time,mean,min,max,rms,centre_collisions,...)
//   histograms: time,lower,upper,count_0,...,count_29 (the bins of SpeedSample)
//   traces:     time,x,y,vx,vy,speed (one electron, a line per step)
class SampleCsv
{
public:
    // "time,mean,...", without the line's end.
    static QByteArray samplesColumnNames();
    static QByteArray samplesHeader();
    static QByteArray sampleLine(const SampleRow &row);
    static QByteArray histogramHeader();
    static QByteArray histogramLine(const SpeedSample &sample);
    static QByteArray traceHeader();
    static QByteArray traceLine(double time, const Electron &electron);

    // The header, then the lines.
    static void writeSamples(QIODevice &device, const SampleHistory &history);
    static void writeHistogram(QIODevice &device, const SpeedSample &sample);

    // Each writes its file whole or leaves it as it was; on failure it returns false and
    // sets `error` to the reason.
    static bool saveSamples(const QString &path, const SampleHistory &history, QString *error);
    static bool saveHistogram(const QString &path, const SpeedSample &sample, QString *error);
};

#endif // SAMPLECSV_H
