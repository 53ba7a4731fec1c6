#ifndef COPIEDIMAGE_H
#define COPIEDIMAGE_H

#include <qopengl.h>

#include <vector>

#include "DrawingWay.h"
#include "GlCapabilities.h"

// The electrons, and the centres over them where the frame puts them in, drawn on the CPU
// (BoxSplat) into a texture in the window's own layout of pixels, which is copied into the
// framebuffer (glBlitFramebuffer). Mesa's software renderers copy it row by row, far quicker
// than they sample a texture or draw the centres' sprites, and it costs about the same
// whatever the electrons. Needs the framebuffer copy and a texture as large as the viewport.
class CopiedImage : public DrawingWay
{
public:
    // The picture is not owned and outlives the way; its size is the viewport's.
    CopiedImage(BoxSplat &picture, const GlCapabilities &context)
        : m_picture(picture), m_context(context)
    {
    }
    void draw(const GasFrame &frame) override;

private:
    void allocateTexture();
    void copyToViewport(const std::vector<std::uint32_t> &pixels);

    BoxSplat &m_picture;
    const GlCapabilities m_context;
    const std::vector<BoxSplat::Disc> m_noCentres;
    GLuint m_texture = 0;
    // The framebuffer that reads the texture; 0 until the first copy.
    GLuint m_readFramebuffer = 0;
    // The picture's size the texture was allocated for.
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
};

#endif // COPIEDIMAGE_H
