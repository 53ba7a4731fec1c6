#include "SineCosine.h"

#include <cstdint>

#include "DoubleBits.h"

// The angle is reduced by the nearest multiple n of pi/2 to |y| <= about pi/4, kept as two
// doubles y = hi + lo, and sin or cos of y is taken by a polynomial, which of them and its
// sign by n mod 4. Below 2^19 pi/2 the reduction subtracts n pi/2 in pieces of 33 bits
// (Cody and Waite), each product n times a piece exact; a piece more is taken where the
// difference has cancelled many bits. Above, it multiplies the argument's 53 bits by the bits
// of 2/pi that matter, in integers, and keeps the fraction (Payne and Hanek). The polynomials
// are the minimax ones of Sun's fdlibm, whose error is below 2^-58 on [-pi/4, pi/4].

namespace {

// The biased exponent of x: 0 for zero and subnormals, 2047 for infinities and not a number.
int exponentField(double x)
{
    return int((bitsOf(x) >> 52) & 0x7ff);
}

// 2^k for k in the range of normal numbers.
double powerOfTwo(int k)
{
    return fromBits(std::uint64_t(k + 1023) << 52);
}

constexpr int ExponentBias = 1023;
constexpr double PiOver4 = 0x1.921fb54442d18p-1;
constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 = PiOver2 + PiOver2Low to 107 bits.
constexpr double PiOver2 = 0x1.921fb54442d18p+0;
constexpr double PiOver2Low = 0x1.1a62633145c07p-54;
// pi/2 in pieces of 33 bits and what is left of it after each piece.
constexpr double PiOver2Piece1 = 0x1.921fb544p+0;
constexpr double PiOver2Rest1 = 0x1.0b4611a626331p-34;
constexpr double PiOver2Piece2 = 0x1.0b4611a6p-34;
constexpr double PiOver2Rest2 = 0x1.3198a2e037073p-69;
constexpr double PiOver2Piece3 = 0x1.3198a2ep-69;
constexpr double PiOver2Rest3 = 0x1.b839a252049c1p-104;
// Below this n < 2^20, so that n times a piece of 33 bits is exact.
constexpr double PiecesLimit = 0x1p19 * PiOver2;

// 2/pi in binary, 32 bits a word from the first bit after the point: enough for the largest
// double and 224 bits beyond its last.
constexpr std::uint32_t TwoOverPiBits[] = {
    0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0, 0xdb629599, 0x3c439041, 0xfe5163ab, 0xdebbc561,
    0xb7246e3a, 0x424dd2e0, 0x06492eea, 0x09d1921c, 0xfe1deb1c, 0xb129a73e, 0xe88235f5, 0x2ebb4484,
    0xe99c7026, 0xb45f7e41, 0x3991d639, 0x835339f4, 0x9c845f8b, 0xbdf9283b, 0x1ff897ff, 0xde05980f,
    0xef2f118b, 0x5a0a6d1f, 0x6d367ecf, 0x27cb09b7, 0x4f463f66, 0x9e5fea2d, 0x7527bac7, 0xebe5f17b,
    0x3d0739f7, 0x8a5292ea, 0x6bfb5fb1, 0x1f8d5d08, 0x56033046, 0xfc7b6bab, 0xf0cfbc20, 0x9af4361d,
};

// The minimax polynomials: sin y = y + S1 y^3 + ... + S6 y^13, cos y = 1 - y^2/2 + C1 y^4 +
// ... + C6 y^14.
constexpr double S1 = -1.66666666666666324348e-01;
constexpr double S2 = 8.33333333332248946124e-03;
constexpr double S3 = -1.98412698298579493134e-04;
constexpr double S4 = 2.75573137070700676789e-06;
constexpr double S5 = -2.50507602534068634195e-08;
constexpr double S6 = 1.58969099521155010221e-10;
constexpr double C1 = 4.16666666666666019037e-02;
constexpr double C2 = -1.38888888888741095749e-03;
constexpr double C3 = 2.48015872894767294178e-05;
constexpr double C4 = -2.75573143513906633035e-07;
constexpr double C5 = 2.08757232129817482790e-09;
constexpr double C6 = -1.13596475577881948265e-11;

// sin(hi + lo) for |hi + lo| <= about pi/4, lo below an ulp of hi.
double sinOfReduced(double hi, double lo)
{
    const double z = hi * hi;
    const double w = z * z;
    const double r = S2 + z * (S3 + z * S4) + z * w * (S5 + z * S6);
    const double v = z * hi;
    return hi - ((z * (0.5 * lo - v * r) - lo) - v * S1);
}

// cos(hi + lo) for |hi + lo| <= about pi/4, lo below an ulp of hi.
double cosOfReduced(double hi, double lo)
{
    const double z = hi * hi;
    const double w = z * z;
    const double r = z * (C1 + z * (C2 + z * C3)) + w * w * (C4 + z * (C5 + z * C6));
    const double halfZ = 0.5 * z;
    const double head = 1.0 - halfZ;
    return head + (((1.0 - head) - halfZ) + (z * r - hi * lo));
}

// x = n pi/2 + hi + lo; quadrant = n mod 4.
struct Reduced
{
    int quadrant;
    double hi;
    double lo;
};

// One more piece of pi/2 off r, where rest is what the pieces so far left over of n pi/2.
void subtractPiece(double n, double piece, double pieceRest, double &r, double &rest, double &y)
{
    const double before = r;
    const double product = n * piece;
    r = before - product;
    rest = n * pieceRest - ((before - r) - product);
    y = r - rest;
}

Reduced reduceByPieces(double x)
{
    constexpr double Rounder = 0x1.8p52;  // adding and subtracting it rounds to an integer
    const double n = (x * TwoOverPi + Rounder) - Rounder;
    const int exponent = exponentField(x);
    double r = x - n * PiOver2Piece1;
    double rest = n * PiOver2Rest1;
    double y = r - rest;
    if (exponent - exponentField(y) > 16) {
        subtractPiece(n, PiOver2Piece2, PiOver2Rest2, r, rest, y);
        if (exponent - exponentField(y) > 49)
            subtractPiece(n, PiOver2Piece3, PiOver2Rest3, r, rest, y);
    }
    return Reduced{int(std::int64_t(n) & 3), y, (r - y) - rest};
}

// 32 bits of 2/pi from the bit at position k on (position 1 is the first after the point).
std::uint32_t twoOverPiWord(int k)
{
    const int word = (k - 1) / 32;
    const int shift = (k - 1) % 32;
    if (shift == 0)
        return TwoOverPiBits[word];
    return (TwoOverPiBits[word] << shift) | (TwoOverPiBits[word + 1] >> (32 - shift));
}

// An unsigned integer of Limbs x 32 bits, the lowest limb first.
template <int Limbs>
struct WideNumber
{
    std::uint32_t limbs[Limbs] = {};

    // The 64 bits from bit low on; bits beyond the number are 0.
    std::uint64_t bitsFrom(int low) const
    {
        const int limb = low / 32;
        const int shift = low % 32;
        const auto at = [this](int i) { return i < Limbs ? std::uint64_t(limbs[i]) : std::uint64_t(0); };
        const std::uint64_t lower = at(limb) | (at(limb + 1) << 32);
        return shift == 0 ? lower : (lower >> shift) | (at(limb + 2) << (64 - shift));
    }
};

// The exact product a b = value + error, without fused multiply-add (Dekker).
struct ExactProduct
{
    double value;
    double error;
};

ExactProduct exactProduct(double a, double b)
{
    constexpr double Splitter = 134217729.0;  // 2^27 + 1
    const double ca = Splitter * a;
    const double aHigh = ca - (ca - a);
    const double aLow = a - aHigh;
    const double cb = Splitter * b;
    const double bHigh = cb - (cb - b);
    const double bLow = b - bHigh;
    const double value = a * b;
    return ExactProduct{value, ((aHigh * bHigh - value) + aHigh * bLow + aLow * bHigh) + aLow * bLow};
}

// For finite x >= PiecesLimit. With x = m 2^e (m an integer of 53 bits), x 2/pi mod 4 needs
// only the bits of 2/pi from position e - 1 on: each earlier one adds a multiple of 4.
Reduced reduceByBitsOfTwoOverPi(double x)
{
    constexpr int Words = 7;  // bits of 2/pi taken
    constexpr int Bits = 32 * Words;
    const std::uint64_t bits = bitsOf(x);
    const int e = int(bits >> 52) - ExponentBias - 52;
    const std::uint64_t m = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const int first = e - 1 > 1 ? e - 1 : 1;

    // product = m W, W the bits of 2/pi from first on; x 2/pi = product 2^-point (mod 4).
    WideNumber<Words + 2> product;
    const std::uint64_t mParts[2] = {m & 0xffffffffu, m >> 32};
    for (int i = 0; i < 2; ++i) {
        std::uint64_t carry = 0;
        for (int k = 0; k < Words; ++k) {
            const std::uint64_t word = twoOverPiWord(first + 32 * (Words - 1 - k));
            const std::uint64_t sum = mParts[i] * word + product.limbs[i + k] + carry;
            product.limbs[i + k] = std::uint32_t(sum);
            carry = sum >> 32;
        }
        product.limbs[i + Words] = std::uint32_t(carry);
    }
    const int point = first + Bits - 1 - e;

    // The 192 bits after the point; a fraction of a half or more counts from the next n down.
    int quadrant = int(product.bitsFrom(point) & 3);
    std::uint64_t fraction[3] = {product.bitsFrom(point - 64), product.bitsFrom(point - 128),
                                 product.bitsFrom(point - 192)};
    const bool fromNext = (fraction[0] >> 63) != 0;
    if (fromNext) {
        quadrant = (quadrant + 1) & 3;
        for (std::uint64_t &word : fraction)
            word = ~word;
    }

    // The fraction as hi + lo to 106 bits, from its first bit set on.
    int zeros = 0;
    while (zeros < 128 && fraction[zeros / 64] == 0)
        zeros += 64;
    if (zeros == 128)
        return Reduced{quadrant, 0.0, 0.0};
    std::uint64_t top = fraction[zeros / 64];
    std::uint64_t next = fraction[zeros / 64 + 1];
    while ((top >> 63) == 0) {
        top = (top << 1) | (next >> 63);
        next <<= 1;
        ++zeros;
    }
    const double high = double(top >> 11) * powerOfTwo(-53 - zeros);
    const double low = double(((top & 0x7ff) << 42) | (next >> 22)) * powerOfTwo(-106 - zeros);

    // Times pi/2.
    const ExactProduct head = exactProduct(high, PiOver2);
    const double tail = head.error + (high * PiOver2Low + low * PiOver2);
    const double hi = head.value + tail;
    const double lo = tail - (hi - head.value);
    return fromNext ? Reduced{quadrant, -hi, -lo} : Reduced{quadrant, hi, lo};
}

// For finite x.
Reduced reduce(double x)
{
    const double magnitude = fromBits(bitsOf(x) & ~(std::uint64_t(1) << 63));
    if (magnitude <= PiOver4)
        return Reduced{0, x, 0.0};
    if (magnitude < PiecesLimit)
        return reduceByPieces(x);
    const Reduced reduced = reduceByBitsOfTwoOverPi(magnitude);
    if (x > 0.0)
        return reduced;
    return Reduced{(4 - reduced.quadrant) & 3, -reduced.hi, -reduced.lo};
}

// Below 2^-27 sin x = x and cos x = 1 to within an ulp.
constexpr int SmallExponent = ExponentBias - 27;
constexpr int NotFinite = 0x7ff;

// The sine of n pi/2 + y, n the quadrant, y the reduced angle: sin y, cos y, -sin y, -cos y;
// the cosine is the sine a quadrant on.
double sineInQuadrant(int quadrant, const Reduced &y)
{
    switch (quadrant & 3) {
    case 0:
        return sinOfReduced(y.hi, y.lo);
    case 1:
        return cosOfReduced(y.hi, y.lo);
    case 2:
        return -sinOfReduced(y.hi, y.lo);
    default:
        return -cosOfReduced(y.hi, y.lo);
    }
}

} // namespace

double sine(double x)
{
    const int exponent = exponentField(x);
    if (exponent == NotFinite)
        return x - x;
    if (exponent < SmallExponent)
        return x;
    const Reduced y = reduce(x);
    return sineInQuadrant(y.quadrant, y);
}

double cosine(double x)
{
    const int exponent = exponentField(x);
    if (exponent == NotFinite)
        return x - x;
    if (exponent < SmallExponent)
        return 1.0;
    const Reduced y = reduce(x);
    return sineInQuadrant(y.quadrant + 1, y);
}

SineAndCosine sineAndCosine(double x)
{
    const int exponent = exponentField(x);
    if (exponent == NotFinite)
        return SineAndCosine{x - x, x - x};
    if (exponent < SmallExponent)
        return SineAndCosine{x, 1.0};
    const Reduced y = reduce(x);
    return SineAndCosine{sineInQuadrant(y.quadrant, y), sineInQuadrant(y.quadrant + 1, y)};
}
