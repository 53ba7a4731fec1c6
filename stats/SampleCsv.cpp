#include "SampleCsv.h"

#include "OutputFile.h"

#include "ElectronSearch.h"
#include "SampleHistory.h"
#include "SpeedSample.h"

namespace {

QByteArray number(double value)
{
    return QByteArray::number(value, 'g', 17);
}

template <typename Write>
bool saveWhole(const QString &path, QString *error, Write write)
{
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
    return QByteArrayLiteral("time,x,y,vx,vy,speed\n");
}

QByteArray SampleCsv::traceLine(double time, const Electron &electron)
{
    return number(time) + ',' + number(electron.x) + ',' + number(electron.y) + ',' + number(electron.vx)
        + ',' + number(electron.vy) + ',' + number(ElectronSearch::speedOf(electron)) + '\n';
}

QByteArray SampleCsv::samplesColumnNames()
{
    QByteArray names;
    for (const SampleColumn &column : sampleColumns)
        names += (names.isEmpty() ? "" : ",") + QByteArray(column.name);
    return names;
}

QByteArray SampleCsv::samplesHeader()
{
    return samplesColumnNames() + '\n';
}

QByteArray SampleCsv::sampleLine(const SampleRow &row)
{
    QByteArray line;
    for (const SampleColumn &column : sampleColumns) {
        if (!line.isEmpty())
            line += ',';
        line += column.kind == SampleColumn::Kind::Real ? number(row.*column.real)
                                                        : QByteArray::number(qulonglong(row.*column.count));
    }
    return line + '\n';
}

QByteArray SampleCsv::histogramHeader()
{
    QByteArray header("time,lower,upper");
    for (int i = 0; i < SpeedSample::BinCount; ++i)
        header += ",count_" + QByteArray::number(i);
    return header + '\n';
}

QByteArray SampleCsv::histogramLine(const SpeedSample &sample)
{
    QByteArray line = number(sample.row().time) + ',' + number(sample.binsLower()) + ','
        + number(sample.binsUpper());
    for (std::uint32_t count : sample.counts())
        line += ',' + QByteArray::number(count);
    return line + '\n';
}

void SampleCsv::writeSamples(QIODevice &device, const SampleHistory &history)
{
    device.write(samplesHeader());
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
