#ifndef RANDOMGENERATOR_H
#define RANDOMGENERATOR_H

#include <cstdint>

// The classic C-library linear congruential generator with 15-bit draws
// (0 ... 32767), starting from state 1, so every run sees the same sequence.
class RandomGenerator
{
public:
    static constexpr int Max = 32767;

    int next();
    // A draw as a fraction in [0, 1], both ends included.
    double nextFraction();

private:
    uint32_t state = 1;
};

#endif // RANDOMGENERATOR_H
