/*
 * Turns the text lines of SampleText into byte arrays and puts them into devices or files. The
 * write functions take a device that is already open and emit the header before the data; the save
 * functions wrap them in saveWhole(), which opens the file, runs the writer and commits. Line
 * formats are thus decided in SampleText alone.
 */
#include "SampleCsv.h"

#include "OutputFile.h"

#include "SampleHistory.h"
#include "SampleText.h"

namespace {

template <typename Write>
bool saveWhole(const QString &path, QString *error, Write write)
{
    // The writer returns nothing, so success is what commit() reports; a failed open skips both
    // and shares the same error path. `error` is touched only on failure.
    OutputFile file(path);
    if (file.openForWriting()) {
        write(file);
        if (file.commit())
            return true;
    }
    *error = file.errorString();
    return false;
}

}

QByteArray SampleCsv::traceHeader()
{
    return QByteArray::fromStdString(SampleText::traceHeader());
}

QByteArray SampleCsv::traceLine(double time, const Electron &electron)
{
    return QByteArray::fromStdString(SampleText::traceLine(time, electron));
}

QByteArray SampleCsv::samplesColumnNames()
{
    return QByteArray::fromStdString(SampleText::samplesColumnNames());
}

QByteArray SampleCsv::samplesHeader()
{
    return QByteArray::fromStdString(SampleText::samplesHeader());
}

QByteArray SampleCsv::sampleLine(const SampleRow &row)
{
    return QByteArray::fromStdString(SampleText::sampleLine(row));
}

QByteArray SampleCsv::histogramHeader()
{
    return QByteArray::fromStdString(SampleText::histogramHeader());
}

QByteArray SampleCsv::histogramLine(const SpeedSample &sample)
{
    return QByteArray::fromStdString(SampleText::histogramLine(sample));
}

void SampleCsv::writeSamples(QIODevice &device, const SampleHistory &history)
{
    device.write(samplesHeader());
    // Rows are unpacked and written one at a time, so the whole text is never held in memory.
    history.forEach([&device](const SampleRow &row) { device.write(sampleLine(row)); });
}

void SampleCsv::writeHistogram(QIODevice &device, const SpeedSample &sample)
{
    device.write(histogramHeader());
    device.write(histogramLine(sample));
}

bool SampleCsv::saveSamples(const QString &path, const SampleHistory &history, QString *error)
{
    return saveWhole(path, error, [&history](QIODevice &file) { writeSamples(file, history); });
}

bool SampleCsv::saveHistogram(const QString &path, const SpeedSample &sample, QString *error)
{
    return saveWhole(path, error, [&sample](QIODevice &file) { writeHistogram(file, sample); });
}
