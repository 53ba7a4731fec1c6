#include "UnitDisc.h"

#include <cmath>

namespace UnitDisc {

void rimVertex(int k, GLfloat &x, GLfloat &y)
{
    const float angleStep = static_cast<float>(M_PI / 10.0);
    const float angle = static_cast<float>(k) * angleStep;
    x = std::cos(angle);
    y = std::sin(angle);
}

bool contains(GLfloat x, GLfloat y)
{
    GLfloat x0, y0;
    rimVertex(0, x0, y0);
    for (int k = 1; k <= segments; ++k) {
        GLfloat x1, y1;
        rimVertex(k, x1, y1);
        // The rim runs counter-clockwise: the inside lies to the left of every edge.
        if ((x1 - x0) * (y - y0) - (y1 - y0) * (x - x0) < 0.0f)
            return false;
        x0 = x1;
        y0 = y1;
    }
    return true;
}

GLuint createList()
{
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(0.0f, 0.0f);
    for (int k = 0; k <= segments; ++k) {
        GLfloat x, y;
        rimVertex(k, x, y);
        glVertex2f(x, y);
    }
    glEnd();
    glEndList();
    return list;
}

} // namespace UnitDisc
