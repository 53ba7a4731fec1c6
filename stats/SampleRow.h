#ifndef SAMPLEROW_H
#define SAMPLEROW_H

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

#endif // SAMPLEROW_H
