#ifndef SAMPLEROW_H
#define SAMPLEROW_H

#include <array>
#include <cstddef>
#include <cstdint>

// What one sample of the gas records, one row of the samples' CSV: speeds in length units
// per unit of model time, the event counts since the model's last set-up.
struct SampleRow
{
    double time;               // model time of the sample
    double mean;               // mean speed
    double lowest;             // lowest speed
    double highest;            // highest speed
    double rms;                // root mean square speed
    std::uint64_t centreCollisions;  // scatterings at centres
    std::uint64_t wallReflections;   // reflections at the box's walls
};

// One column of the samples: its name in the CSV's header, its kind and where a row keeps it.
struct SampleColumn
{
    enum class Kind { Real, Count };

    const char *name;
    Kind kind;
    double SampleRow::*real;    // a Real's, else null
    std::uint64_t SampleRow::*count;  // a Count's, else null
};

constexpr SampleColumn realColumn(const char *name, double SampleRow::*member)
{
    return {name, SampleColumn::Kind::Real, member, nullptr};
}

constexpr SampleColumn countColumn(const char *name, std::uint64_t SampleRow::*member)
{
    return {name, SampleColumn::Kind::Count, nullptr, member};
}

// The samples' columns in the CSV's order, declared once: the CSV's header and lines, the
// batch command's help and the page's packed history of samples all follow this table.
constexpr std::array<SampleColumn, 7> sampleColumns{{
    realColumn("time", &SampleRow::time),
    realColumn("mean", &SampleRow::mean),
    realColumn("min", &SampleRow::lowest),
    realColumn("max", &SampleRow::highest),
    realColumn("rms", &SampleRow::rms),
    countColumn("centre_collisions", &SampleRow::centreCollisions),
    countColumn("wall_reflections", &SampleRow::wallReflections),
}};

constexpr std::size_t sampleColumnsOf(SampleColumn::Kind kind)
{
    std::size_t n = 0;
    for (const SampleColumn &column : sampleColumns)
        n += column.kind == kind ? 1 : 0;
    return n;
}

#endif // SAMPLEROW_H
