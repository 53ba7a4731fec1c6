#include "RandomGenerator.h"

// The final mix of MurmurHash3: every bit of the seed reaches every bit of the state.
RandomGenerator RandomGenerator::seeded(uint32_t seed)
{
    uint32_t h = seed;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    RandomGenerator generator;
    generator.state = h;
    return generator;
}

int RandomGenerator::next()
{
    state = state * 214013u + 2531011u;
    return int((state >> 16) & 0x7FFFu);
}

double RandomGenerator::nextFraction()
{
    return next() / double(Max);
}
