#include "UnitDisc.h"

#include <array>
#include <cmath>

#include "Pi.h"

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
    const float angleStep = static_cast<float>(Pi / 10.0);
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
    // is symmetric about both axes. Each edge as x = x0 + (|y| - y0) * dx/dy.
    struct Edge
    {
        double top;
        double y0;
        double x0;
        double slope;
    };
    static const std::array<Edge, segments / 4> edges = [] {
        const Rim &r = rim();
        std::array<Edge, segments / 4> e{};
        for (int k = 0; k < segments / 4; ++k) {
            e[k] = {r.y[k + 1], r.y[k], r.x[k],
                    (double(r.x[k + 1]) - r.x[k]) / (double(r.y[k + 1]) - r.y[k])};
        }
        return e;
    }();
    const double height = std::abs(y);
    for (const Edge &edge : edges) {
        if (height <= edge.top)
            return edge.x0 + (height - edge.y0) * edge.slope;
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
