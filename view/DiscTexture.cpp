#include "DiscTexture.h"

#include <QOpenGLContext>

#include "UnitDisc.h"

namespace {

// Texels across the disc texture's largest level; fine enough that a texel's error is a
// small part of a pixel even for the largest electrons (about 35 pixels across).
const int textureSize = 1024;
const int textureLevels = 11;  // 1024, 512, ... 1 texels across
// A disc is drawn from the smallest level with at least this many texels to a pixel: a
// texel's error stays under 1/32 of a pixel, and small discs read a texture that stays in
// the processor's caches instead of one texel a cache line from a megabyte.
const float texelsPerPixel = 32.0f;

// Alpha 1 inside the 20-gon, 0 outside, sampled at the texels' centres of a texture
// `size` texels across.
std::vector<GLubyte> discAlpha(int size)
{
    std::vector<GLubyte> alpha(size * size);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            const GLfloat x = (2.0f * column + 1.0f) / size - 1.0f;
            const GLfloat y = (2.0f * row + 1.0f) / size - 1.0f;
            alpha[row * size + column] = UnitDisc::contains(x, y) ? 255 : 0;
        }
    }
    return alpha;
}

} // namespace

DiscTexture::DiscTexture(const GlCapabilities &context)
{
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Each level is the 20-gon sampled anew, not an average of the one above; with the
    // nearest filter only the base level is read.
    for (int level = 0; level < textureLevels; ++level) {
        const int size = textureSize >> level;
        glTexImage2D(GL_TEXTURE_2D, level, GL_ALPHA8, size, size, 0, GL_ALPHA,
                     GL_UNSIGNED_BYTE, discAlpha(size).data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Texels outside the disc leave the frame untouched.
    glAlphaFunc(GL_GREATER, 0.0f);
    if (context.pointSprites)
        glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
    if (context.sizedPoints) {
        m_setPointParameter = reinterpret_cast<void (*)(GLenum, const GLfloat *)>(
            QOpenGLContext::currentContext()->getProcAddress("glPointParameterfv"));
    }
}

void DiscTexture::bind(float pixels) const
{
    int level = 0;
    while (level + 1 < textureLevels
           && float(textureSize >> (level + 1)) >= texelsPerPixel * pixels)
        ++level;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level);
    glEnable(GL_ALPHA_TEST);
    glEnableClientState(GL_VERTEX_ARRAY);
}

void DiscTexture::release() const
{
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_ALPHA_TEST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

void DiscTexture::drawSprites(const std::vector<GLfloat> &points, int components, float pixels) const
{
    bind(pixels);
    glEnable(GL_POINT_SPRITE);
    glVertexPointer(components, GL_FLOAT, 0, points.data());
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(points.size() / std::size_t(components)));
    glDisable(GL_POINT_SPRITE);
    release();
}

void DiscTexture::drawPoints(const std::vector<GLfloat> &vertices, float pixels) const
{
    glPointSize(pixels);
    drawSprites(vertices, 2, pixels);
}

// A point's size is the point size over its distance from the eye, which the orthographic
// projection takes from z alone: at point size 1, z is the reciprocal of the diameter.
GLfloat *DiscTexture::putSizedPoint(GLfloat *point, double x, double y, GLfloat diameter)
{
    *point++ = static_cast<GLfloat>(x);
    *point++ = static_cast<GLfloat>(y);
    *point++ = 1.0f / diameter;
    return point;
}

void DiscTexture::drawSizedPoints(const std::vector<GLfloat> &points, float largestPixels) const
{
    const GLfloat overSquaredDistance[3] = {0.0f, 0.0f, 1.0f};
    const GLfloat constant[3] = {1.0f, 0.0f, 0.0f};
    m_setPointParameter(GL_POINT_DISTANCE_ATTENUATION, overSquaredDistance);
    glPointSize(1.0f);
    drawSprites(points, 3, largestPixels);
    m_setPointParameter(GL_POINT_DISTANCE_ATTENUATION, constant);
}

GLfloat *DiscTexture::putQuad(GLfloat *corners, double x, double y, GLfloat radius)
{
    const GLfloat left = static_cast<GLfloat>(x) - radius;
    const GLfloat right = static_cast<GLfloat>(x) + radius;
    const GLfloat bottom = static_cast<GLfloat>(y) - radius;
    const GLfloat top = static_cast<GLfloat>(y) + radius;
    for (GLfloat coordinate : {left, bottom, right, bottom, right, top, left, top})
        *corners++ = coordinate;
    return corners;
}

void DiscTexture::drawQuads(const std::vector<GLfloat> &corners, float largestPixels)
{
    const std::size_t quads = corners.size() / 8;
    if (quads == 0)
        return;
    fillTextureCoordinates(quads);
    bind(largestPixels);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, corners.data());
    glTexCoordPointer(2, GL_FLOAT, 0, m_textureCoordinates.data());
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(4 * quads));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    release();
}

// Written only when there are more quads than before.
void DiscTexture::fillTextureCoordinates(std::size_t quads)
{
    const std::size_t filled = m_textureCoordinates.size() / 8;
    if (quads <= filled)
        return;
    m_textureCoordinates.resize(8 * quads);
    GLfloat *coordinate = m_textureCoordinates.data() + 8 * filled;
    for (std::size_t quad = filled; quad < quads; ++quad) {
        for (GLfloat corner : {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f})
            *coordinate++ = corner;
    }
}
