#include "RandomGenerator.h"

int RandomGenerator::next()
{
    state = state * 214013u + 2531011u;
    return int((state >> 16) & 0x7FFFu);
}

double RandomGenerator::nextFraction()
{
    return next() / double(Max);
}
