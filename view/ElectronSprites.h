#ifndef ELECTRONSPRITES_H
#define ELECTRONSPRITES_H

#include <qopengl.h>

#include <vector>

struct Electron;

// Draws every electron in one call: the 20-sided disc as an alpha texture, either on point
// sprites (one vertex per electron) or on quads in one vertex array (OpenGL 1.1); the force
// centres, each of its own size, go through the same quads. The texture
// takes its colour from the current colour (GL_MODULATE), so the caller's glColor and
// blending apply as to any other primitive. Every call needs the context of create() current;
// the texture lives as long as that context. The arrays are kept between frames and only
// grow, so a frame allocates nothing once the number of electrons has been drawn before.
class ElectronSprites
{
public:
    // Builds the disc texture in the current context and finds out whether it offers point
    // sprites; call once per new context.
    void create();
    bool isCreated() const { return m_texture != 0; }
    bool hasPointSprites() const { return m_pointSprites; }

    // The sprites' size in pixels, from the viewport's scale; call whenever it changes.
    void setPixelDiameter(float diameter);

    // Discs of `radius` model units at the electrons' positions, in the current colour.
    // Quads are used where sprites are not offered, not wanted, or larger than the context
    // draws points. A sprite is not clipped at the viewport: the caller sets the scissor.
    void draw(const std::vector<Electron> &electrons, float radius, bool wantPointSprites);

    // Discs in the current colour on quads given by their corners, eight coordinates a quad:
    // left, bottom, right, bottom, right, top, left, top; the largest is the given number of
    // pixels across.
    void drawQuads(const std::vector<GLfloat> &corners, float largestPixelDiameter);
    // Writes the corners of the quad of a disc at (x, y); returns the place after them.
    static GLfloat *putQuad(GLfloat *corners, double x, double y, GLfloat radius);

    // Whether the context draws point sprites each of its own size (OpenGL 1.4), and one of
    // `diameter` pixels.
    bool drawsSizedPointOf(float diameter) const
    {
        return m_pointSprites && m_setPointParameter != nullptr && diameter <= m_largestPoint;
    }
    // Writes the point of a disc `diameter` pixels across at (x, y); returns the place after it.
    static GLfloat *putSizedPoint(GLfloat *point, double x, double y, GLfloat diameter);
    // Discs in the current colour on point sprites of their own sizes, as putSizedPoint()
    // writes them, three coordinates a point, the largest the given number of pixels across.
    void drawSizedPoints(const std::vector<GLfloat> &points, float largestPixelDiameter);

private:
    void drawPoints(const std::vector<Electron> &electrons);
    void fillQuads(const std::vector<Electron> &electrons, float radius);
    void fillTextureCoordinates(std::size_t quads);
    // The texture's level for discs up to the given number of pixels across.
    void bindTexture(float pixelDiameter) const;
    void releaseTexture() const;

    GLuint m_texture = 0;
    bool m_pointSprites = false;
    float m_largestPoint = 1.0f;
    float m_pixelDiameter = 1.0f;
    void (*m_setPointParameter)(GLenum, const GLfloat *) = nullptr;
    std::vector<GLfloat> m_vertices;
    std::vector<GLfloat> m_textureCoordinates;
};

#endif // ELECTRONSPRITES_H
