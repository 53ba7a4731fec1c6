#ifndef PI_H
#define PI_H

// The circle's constant to the last bit of a double; the model and the tests take it from here.
constexpr double Pi = 3.14159265358979323846;

#endif // PI_H
