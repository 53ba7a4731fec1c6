#ifndef DISCTEXTURE_H
#define DISCTEXTURE_H

#include <qopengl.h>

#include <vector>

#include "GlCapabilities.h"

// The 20-gon of UnitDisc as an alpha texture, and the three ways of putting it on the screen
// in one call: point sprites of one size, point sprites each of its own size, and quads in
// one vertex array (OpenGL 1.1). The texture takes its colour from the current colour
// (GL_MODULATE), so the caller's glColor and blending apply as to any other primitive. A
// sprite is not clipped at the viewport: the caller sets the scissor. Every call needs the
// context current in which it was made; the texture lives as long as that context.
class DiscTexture
{
public:
    // Builds the texture in the current context, whose capabilities are given.
    explicit DiscTexture(const GlCapabilities &context);

    // Discs `pixels` across on point sprites at the vertices, two coordinates each.
    void drawPoints(const std::vector<GLfloat> &vertices, float pixels) const;
    // Discs on point sprites of their own sizes, as putSizedPoint() writes them, three
    // coordinates a point, the largest the given number of pixels across; needs sized points.
    void drawSizedPoints(const std::vector<GLfloat> &points, float largestPixels) const;
    // Discs on quads given by their corners, eight coordinates a quad: left, bottom, right,
    // bottom, right, top, left, top; the largest is the given number of pixels across.
    void drawQuads(const std::vector<GLfloat> &corners, float largestPixels);

    // Writes the corners of the quad of a disc at (x, y); returns the place after them.
    static GLfloat *putQuad(GLfloat *corners, double x, double y, GLfloat radius);
    // Writes the point of a disc `diameter` pixels across at (x, y); returns the place after it.
    static GLfloat *putSizedPoint(GLfloat *point, double x, double y, GLfloat diameter);

private:
    void fillTextureCoordinates(std::size_t quads);
    // The texture's level for discs up to the given number of pixels across.
    void bind(float pixels) const;
    void release() const;
    // Point sprites at the points, `components` coordinates each, at the texture's level for
    // discs `pixels` across.
    void drawSprites(const std::vector<GLfloat> &points, int components, float pixels) const;

    GLuint m_texture = 0;
    void (*m_setPointParameter)(GLenum, const GLfloat *) = nullptr;
    // The same four corners for every quad, as many as quads have been drawn at once.
    std::vector<GLfloat> m_textureCoordinates;
};

#endif // DISCTEXTURE_H
