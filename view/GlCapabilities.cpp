/*
 * Asks the current context for its version, extensions and limits and boils the answers down to
 * flags and sizes. ofCurrentContext() does all the asking; textureSide() and textureFits() then
 * work from the stored values alone and need no context.
 */
#include "GlCapabilities.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace {

// The version pair compares major first, so 3.0 passes a test for 2.1. A null extension leaves the
// version as the sole test.
bool offers(const QOpenGLContext &context, int major, int minor, const char *extension)
{
    return context.format().version() >= qMakePair(major, minor)
        || (extension && context.hasExtension(extension));
}

// A framebuffer may refuse a texture in the layout the copy needs (blue, green, red, alpha
// in 32 bits), so one is tried.
bool readFramebufferTakesWindowTexture(QOpenGLContext &context)
{
    QOpenGLFunctions *gl = context.functions();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLuint framebuffer = 0;
    gl->glGenFramebuffers(1, &framebuffer);
    GLint previous = 0;
    // The binding found here is put back below; deleting a framebuffer while it is bound would
    // leave 0 bound instead.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               texture, 0);
    const bool complete =
        gl->glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    gl->glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    return complete;
}

} // namespace

GlCapabilities GlCapabilities::ofCurrentContext()
{
    GlCapabilities capabilities;
    QOpenGLContext *context = QOpenGLContext::currentContext();
    if (!context)
        return capabilities;
    capabilities.pointSprites = offers(*context, 2, 0, "GL_ARB_point_sprite");
    if (capabilities.pointSprites) {
        GLfloat range[2] = {1.0f, 1.0f};
        glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
        capabilities.largestPoint = range[1];
    }
    capabilities.sizedPoints = offers(*context, 1, 4, nullptr)
        && context->getProcAddress("glPointParameterfv") != nullptr;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &capabilities.largestTexture);
    capabilities.texturesOfAnySize = offers(*context, 2, 0, "GL_ARB_texture_non_power_of_two");
    // The && keeps the framebuffer test from running on a context without the framebuffer calls it
    // makes.
    capabilities.framebufferCopy = offers(*context, 3, 0, "GL_ARB_framebuffer_object")
        && readFramebufferTakesWindowTexture(*context);
    return capabilities;
}

int GlCapabilities::textureSide(int pixels) const
{
    if (texturesOfAnySize)
        return pixels;
    // Doubling from 1 gives 1024 for 800, leaves 1024 as it is, and gives 1 for 0.
    int side = 1;
    while (side < pixels)
        side *= 2;
    return side;
}

bool GlCapabilities::textureFits(int width, int height) const
{
    // The rounded sides count: with powers of two and a limit of 2048, a width of 2049 needs 4096
    // and does not fit.
    return largestTexture > 0 && textureSide(width) <= largestTexture
        && textureSide(height) <= largestTexture;
}
