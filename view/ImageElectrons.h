#ifndef IMAGEELECTRONS_H
#define IMAGEELECTRONS_H

#include <qopengl.h>

#include "DrawingWay.h"
#include "GlCapabilities.h"

// The electrons drawn on the CPU (BoxSplat) into a grey texture of the viewport's size,
// shown as one opaque quad over the box, texel for pixel: it costs the renderer one plain
// fill of the box whatever the number and size of the electrons. OpenGL 1.1 is enough (a
// texture a power of two in size where other sizes are not offered); the texture has to be
// as large as the viewport.
class ImageElectrons : public DrawingWay
{
public:
    // The picture is not owned and outlives the way; its size is the viewport's.
    ImageElectrons(BoxSplat &picture, const GlCapabilities &context)
        : m_picture(picture), m_context(context)
    {
    }
    void draw(const GasFrame &frame) override;

private:
    void allocateTexture();
    void drawQuad(double boxWidth, double boxHeight) const;

    BoxSplat &m_picture;
    const GlCapabilities m_context;
    GLuint m_texture = 0;
    // The picture's size the texture was allocated for, and the texture's own.
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    GLsizei m_textureWidth = 0;
    GLsizei m_textureHeight = 0;
};

#endif // IMAGEELECTRONS_H
