#ifndef SIMULATIONPARAMS_H
#define SIMULATIONPARAMS_H

#include <cstdint>
#include <tuple>

// The model's parameter record, copied by value.
// Lengths in model units (one pixel at the view's natural size), time in model time units.
struct SimulationParams
{
    double ionDistance;      // side of one square grid cell, length
    int32_t ionColumns;      // centres along x
    int32_t ionRows;         // centres along y
    double ionRadius;        // mean radius R0, length
    double ionAmplitude;     // amplitude A of the radius oscillation, length
    double ionFrequency;     // angular frequency of the oscillation, rad per time unit
    int32_t phaseMode;       // 1: phases spread over a full turn in random order; else all 0
    double electronSpeed;    // initial speed of every electron, length per time unit
    uint32_t electronCount;  // number of electrons

    // Every field, in order; two records are equal where all are.
    auto fields() const
    {
        return std::tie(ionDistance, ionColumns, ionRows, ionRadius, ionAmplitude, ionFrequency,
                        phaseMode, electronSpeed, electronCount);
    }
};

inline bool operator==(const SimulationParams &a, const SimulationParams &b)
{
    return a.fields() == b.fields();
}

inline bool operator!=(const SimulationParams &a, const SimulationParams &b)
{
    return !(a == b);
}

#endif // SIMULATIONPARAMS_H
