/*
 * Formats samples, histograms and electron traces as CSV text. Sample headers and lines both walk
 * sampleColumns, so they stay aligned by themselves; the histogram and trace formats are spelled
 * out by hand, and there a header and its line function must be changed together.
 */
#include "SampleText.h"

#include <cstdio>

#include "ElectronSearch.h"
#include "SpeedSample.h"

namespace {

std::string number(double value)
{
    char text[32];
    // The longest result, such as -1.2345678901234567e-308, takes 24 characters and the
    // terminator, so 32 is enough. 0.1 prints as 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

} // namespace

std::string SampleText::samplesColumnNames()
{
    std::string names;
    for (const SampleColumn &column : sampleColumns)
        names += (names.empty() ? "" : ",") + std::string(column.name);
    return names;
}

std::string SampleText::samplesHeader()
{
    return samplesColumnNames() + '\n';
}

std::string SampleText::sampleLine(const SampleRow &row)
{
    std::string line;
    for (const SampleColumn &column : sampleColumns) {
        if (!line.empty())
            line += ',';
        // Counts are printed as integers, keeping all digits beyond 2^53, where a double would
        // lose some.
        line += column.kind == SampleColumn::Kind::Real ? number(row.*column.real)
                                                        : std::to_string(row.*column.count);
    }
    return line + '\n';
}

std::string SampleText::histogramHeader()
{
    std::string header = "time,lower,upper";
    for (int i = 0; i < SpeedSample::BinCount; ++i)
        header += ",count_" + std::to_string(i);
    return header + '\n';
}

std::string SampleText::histogramLine(const SpeedSample &sample)
{
    std::string line = number(sample.row().time) + ',' + number(sample.binsLower()) + ',' + number(sample.binsUpper());
    for (std::uint32_t count : sample.counts())
        line += ',' + std::to_string(count);
    return line + '\n';
}

std::string SampleText::traceHeader()
{
    return "time,x,y,vx,vy,speed\n";
}

std::string SampleText::traceLine(double time, const Electron &electron)
{
    // The speed is computed from the electron as the line is written; the order must match
    // traceHeader().
    return number(time) + ',' + number(electron.x) + ',' + number(electron.y) + ',' + number(electron.vx) + ','
        + number(electron.vy) + ',' + number(ElectronSearch::speedOf(electron)) + '\n';
}
