#ifndef RANDOMGENERATOR_H
#define RANDOMGENERATOR_H

#include <cstdint>

// The classic C-library linear congruential generator with 15-bit draws
// (0 ... 32767), starting from state 1, so every run sees the same sequence.
class RandomGenerator
{
public:
    static constexpr int Max = 32767;

    RandomGenerator() = default;
    // Starts from a state made from the seed by a mixing bijection, so that neighbouring seeds
    // start far apart in the generator's cycle and their first draws are unrelated.
    static RandomGenerator seeded(uint32_t seed);

    int next();
    // A draw as a fraction in [0, 1], both ends included.
    double nextFraction();

private:
    uint32_t state = 1;
};

#endif // RANDOMGENERATOR_H
