#ifndef SAMPLECSV_H
#define SAMPLECSV_H

#include <QByteArray>
#include <QString>

class QIODevice;

#include "Electron.h"
#include "SampleRow.h"

class SampleHistory;
class SpeedSample;

// The CSV files of an experiment, their lines as SampleText writes them, and the files
// written whole.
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
