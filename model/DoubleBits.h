#ifndef DOUBLEBITS_H
#define DOUBLEBITS_H

#include <cstdint>
#include <cstring>

// A double's 64 bits as an integer, and back.
inline std::uint64_t bitsOf(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

inline double fromBits(std::uint64_t bits)
{
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

#endif // DOUBLEBITS_H
