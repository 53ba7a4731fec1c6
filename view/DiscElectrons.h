#ifndef DISCELECTRONS_H
#define DISCELECTRONS_H

#include <qopengl.h>

#include "DrawingWay.h"

// Each electron a disc of its own: a matrix push and pop, a translation, a scale and a call
// of the 20-gon's display list. The slowest way, kept as the picture the others are held to.
class DiscElectrons : public DrawingWay
{
public:
    void draw(const GasFrame &frame) override;

private:
    void drawDisc(double x, double y, double r);

    // The list of this way's context; 0 until the first disc.
    GLuint m_discList = 0;
};

#endif // DISCELECTRONS_H
