#ifndef SINECOSINE_H
#define SINECOSINE_H

// The model's sine and cosine, of an angle in radians: within one ulp of the exact value for
// every finite argument, not a number for infinities and not a number. They are computed
// here in plain double arithmetic, without fused multiply-add and without the C library, so
// that every build of the model, on every C library and in WebAssembly, gets the same bits.
double sine(double x);
double cosine(double x);

// Both of one angle, reduced once: the same bits as sine(x) and cosine(x).
struct SineAndCosine
{
    double sine;
    double cosine;
};
SineAndCosine sineAndCosine(double x);

#endif // SINECOSINE_H
