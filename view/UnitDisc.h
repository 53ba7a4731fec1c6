#ifndef UNITDISC_H
#define UNITDISC_H

#include <qopengl.h>

// The disc every electron and centre is drawn as: a regular 20-gon of circumradius 1 centred
// on the origin, its rim vertices at the angles k * pi / 10 taken in single precision.
namespace UnitDisc {

const int segments = 20;

// Rim vertex k, 0 <= k <= segments (k = segments lands on k = 0).
void rimVertex(int k, GLfloat &x, GLfloat &y);

// Whether (x, y) lies inside the 20-gon or on its rim.
bool contains(GLfloat x, GLfloat y);

// Half the 20-gon's width at height y: the inside at that height is -w ... w. Negative
// where |y| > 1, above and below it.
double halfWidth(double y);

// A display list of the current context that draws the 20-gon as one triangle fan of
// 22 vertices; the caller scales and translates it.
GLuint createList();

} // namespace UnitDisc

#endif // UNITDISC_H
