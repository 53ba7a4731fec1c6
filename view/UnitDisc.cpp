#include "UnitDisc.h"

#include <array>
#include <cmath>

namespace UnitDisc {

namespace {

struct Rim
{
    std::array<GLfloat, segments + 1> x;
    std::array<GLfloat, segments + 1> y;
};

const Rim &rim()
{
    static const Rim vertices = [] {
        Rim r;
        for (int k = 0; k <= segments; ++k)
            rimVertex(k, r.x[k], r.y[k]);
        return r;
    }();
    return vertices;
}

} // namespace

void rimVertex(int k, GLfloat &x, GLfloat &y)
{
    const float angleStep = static_cast<float>(M_PI / 10.0);
    const float angle = static_cast<float>(k) * angleStep;
    x = std::cos(angle);
    y = std::sin(angle);
}

bool contains(GLfloat x, GLfloat y)
{
    const Rim &r = rim();
    for (int k = 0; k < segments; ++k) {
        // The rim runs counter-clockwise: the inside lies to the left of every edge.
        const GLfloat edgeX = r.x[k + 1] - r.x[k];
        const GLfloat edgeY = r.y[k + 1] - r.y[k];
        if (edgeX * (y - r.y[k]) - edgeY * (x - r.x[k]) < 0.0f)
            return false;
    }
    return true;
}

double halfWidth(double y)
{
    // The rim from angle 0 to pi / 2 (vertices 0 ... 5) bounds the inside at |y|; the 20-gon
    // is symmetric about both axes.
    const Rim &r = rim();
    const double height = std::abs(y);
    for (int k = 0; k < segments / 4; ++k) {
        if (height <= r.y[k + 1]) {
            const double along = (height - r.y[k]) / (r.y[k + 1] - r.y[k]);
            return r.x[k] + along * (r.x[k + 1] - r.x[k]);
        }
    }
    return -1.0;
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
