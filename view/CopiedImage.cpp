/*
 * Shows the picture drawn on the CPU by uploading it to a texture and blitting that into the bound
 * draw framebuffer. Each frame first makes the texture match the picture's size, then draws,
 * uploads and copies. The read framebuffer's binding is saved and put back around each use.
 */
#include "CopiedImage.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

void CopiedImage::draw(const GasFrame &frame)
{
    if (m_picture.width() == 0 || m_picture.height() == 0)
        return;
    // The stored size starts at 0 x 0, so the first picture that isn't empty also comes through
    // here, and the texture exists before the copy.
    if (m_picture.width() != m_pictureWidth || m_picture.height() != m_pictureHeight)
        allocateTexture();
    copyToViewport(m_picture.drawForWindow(frame.electrons, frame.electronRadius,
                                           frame.centresInImage ? frame.centres : m_noCentres,
                                           centreColour));
}

// In the window's layout of bytes (blue, green, red, alpha), which Mesa's renderers take in
// and copy out without converting.
void CopiedImage::allocateTexture()
{
    QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
    // The names are made once; a new size only replaces the texture's storage.
    if (m_texture == 0) {
        glGenTextures(1, &m_texture);
        gl->glGenFramebuffers(1, &m_readFramebuffer);
    }
    m_pictureWidth = m_picture.width();
    m_pictureHeight = m_picture.height();
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // With level 0 alone, the default minifying filter, which reads mipmaps, would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_context.textureSide(m_pictureWidth),
                 m_context.textureSide(m_pictureHeight), 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_readFramebuffer);
    gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               m_texture, 0);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
}

// The picture's rows run from the top and the copy turns them over: Mesa keeps a window's
// rows from the top as well, so for it this is a plain copy of memory.
void CopiedImage::copyToViewport(const std::vector<std::uint32_t> &pixels)
{
    const GLsizei width = m_pictureWidth;
    const GLsizei height = m_pictureHeight;
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // The viewport gives only the corner; the target's size is the picture's, so pixels are copied
    // one to one.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    QOpenGLContext *context = QOpenGLContext::currentContext();
    context->functions()->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_readFramebuffer);
    // The source's y runs from height down to 0: with 400 rows, texture row 0, the picture's top,
    // lands on row viewport[1] + 399. Blending doesn't apply to a blit, so the picture replaces
    // what was there.
    context->extraFunctions()->glBlitFramebuffer(0, height, width, 0, viewport[0], viewport[1],
                                                 viewport[0] + width, viewport[1] + height,
                                                 GL_COLOR_BUFFER_BIT, GL_NEAREST);
    context->functions()->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
}
