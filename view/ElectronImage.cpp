/*
 * Uploads the picture that the CPU paints into a single texture and puts it on the viewport,
 * either as a textured quad or by a framebuffer copy. The texture is allocated lazily: setSize()
 * only marks it as outdated, and the next draw() or copy() allocates it in the layout that it
 * needs. Both ways share that one texture, so alternating between them allocates it anew each
 * time. create() comes first, then setSize(), then the drawing.
 */
#include "ElectronImage.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include "Electron.h"

namespace {

bool contextHasTexturesOfAnySize()
{
    // Versions compare as pairs, major number first: 2.1 passes, while 1.5 needs the extension.
    // Without a current context the answer is false.
    const QOpenGLContext *context = QOpenGLContext::currentContext();
    return context
        && (context->format().version() >= qMakePair(2, 0)
            || context->hasExtension(QByteArrayLiteral("GL_ARB_texture_non_power_of_two")));
}

bool contextCopiesFramebuffers()
{
    const QOpenGLContext *context = QOpenGLContext::currentContext();
    return context
        && (context->format().version() >= qMakePair(3, 0)
            || context->hasExtension(QByteArrayLiteral("GL_ARB_framebuffer_object")));
}

GLsizei powerOfTwoFrom(int size)
{
    // The smallest power of two not below the size: 800 gives 1024, 1024 stays, and 0 gives 1.
    GLsizei power = 1;
    while (power < size)
        power *= 2;
    return power;
}

} // namespace

void ElectronImage::create()
{
    // The old names are forgotten, not deleted: they belong to the context that made them and mean
    // nothing in a new one.
    m_texture = 0;
    m_readFramebuffer = 0;
    m_textureWidth = 0;
    m_textureHeight = 0;
    m_largestTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_largestTexture);
    m_anySize = contextHasTexturesOfAnySize();
    m_copies = contextCopiesFramebuffers();
}

void ElectronImage::setSize(int width, int height, double boxWidth, double boxHeight)
{
    m_boxWidth = boxWidth;
    m_boxHeight = boxHeight;
    // Compared before m_splat takes the new size, or the change would go unnoticed. A change of
    // the box alone keeps the texture.
    if (width != m_splat.width() || height != m_splat.height())
        m_textureWidth = m_textureHeight = 0;
    m_splat.setSize(width, height, boxWidth, boxHeight);
}

bool ElectronImage::fits() const
{
    const GLsizei largest = m_largestTexture;
    const bool anySize = m_anySize;
    const auto fitsIn = [largest, anySize](int size) {
        // The size tested is the one allocated: where only powers of two are offered and the limit
        // is 2048, a width of 1100 takes 2048 and fits, but 2100 takes 4096 and does not.
        return (anySize ? size : powerOfTwoFrom(size)) <= largest;
    };
    return isCreated() && fitsIn(m_splat.width()) && fitsIn(m_splat.height());
}

void ElectronImage::draw(const std::vector<Electron> &electrons, double radius)
{
    // An empty picture could give a texture of width 0, by which drawQuad() would divide.
    if (m_splat.width() == 0 || m_splat.height() == 0)
        return;
    prepareTexture(Transfer::Quad);
    const std::vector<std::uint8_t> &grey = m_splat.draw(electrons, radius);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // Rows are packed bytes. With the default alignment of 4, a row of 801 pixels would be read as
    // 804 bytes and the picture would slant.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_splat.width(), m_splat.height(), GL_LUMINANCE,
                    GL_UNSIGNED_BYTE, grey.data());
    drawQuad();
    glBindTexture(GL_TEXTURE_2D, 0);
}

bool ElectronImage::copy(const std::vector<Electron> &electrons, double radius,
                         const std::vector<ElectronSplat::Disc> &discs, std::uint32_t discColour)
{
    if (!m_copies)
        return false;
    if (m_splat.width() == 0 || m_splat.height() == 0)
        return true;
    prepareTexture(Transfer::Copy);
    // Allocation may have just found that the texture cannot be read back and cleared m_copies; it
    // then stays false until the next create().
    if (!m_copies)
        return false;
    copyToViewport(m_splat.drawForWindow(electrons, radius, discs, discColour));
    return true;
}

void ElectronImage::prepareTexture(Transfer transfer)
{
    if (m_textureWidth == 0 || m_textureTransfer != transfer)
        allocateTexture(transfer);
}

// A grey texture for the quad; for a copy, one in the window's layout of bytes (blue,
// green, red, alpha), which Mesa's renderers take in and copy out without converting.
void ElectronImage::allocateTexture(Transfer transfer)
{
    if (m_texture == 0)
        glGenTextures(1, &m_texture);
    m_textureTransfer = transfer;
    m_textureWidth = m_anySize ? m_splat.width() : powerOfTwoFrom(m_splat.width());
    m_textureHeight = m_anySize ? m_splat.height() : powerOfTwoFrom(m_splat.height());
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete. Nearest also keeps texels unblended.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (transfer == Transfer::Copy) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_textureWidth, m_textureHeight, 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        // Checked at every allocation for a copy, since completeness depends on the storage just
        // made.
        m_copies = attachToReadFramebuffer();
        return;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE8, m_textureWidth, m_textureHeight, 0,
                 GL_LUMINANCE, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
}

bool ElectronImage::attachToReadFramebuffer()
{
    QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
    if (m_readFramebuffer == 0)
        gl->glGenFramebuffers(1, &m_readFramebuffer);
    // The binding is saved and restored because it need not be 0: a QOpenGLWidget, for one,
    // renders into a framebuffer object of its own.
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_readFramebuffer);
    gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               m_texture, 0);
    const bool complete =
        gl->glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    return complete;
}

// The picture's rows run from the top and the copy turns them over: Mesa keeps a window's
// rows from the top as well, so for it this is a plain copy of memory.
void ElectronImage::copyToViewport(const std::vector<std::uint32_t> &pixels)
{
    const GLsizei width = m_splat.width();
    const GLsizei height = m_splat.height();
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    QOpenGLContext *context = QOpenGLContext::currentContext();
    context->functions()->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_readFramebuffer);
    // The source runs from height down to 0, so with 600 rows texture row 0 lands on viewport row
    // 599. It covers the picture only, not the padding of a larger texture. A blit ignores the
    // viewport, hence its offset is added by hand; equal sizes mean no scaling.
    context->extraFunctions()->glBlitFramebuffer(0, height, width, 0, viewport[0], viewport[1],
                                                 viewport[0] + width, viewport[1] + height,
                                                 GL_COLOR_BUFFER_BIT, GL_NEAREST);
    context->functions()->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
}

// Texel (i, j) lies on pixel (i, j) of the viewport: the quad's corners are the box's, and
// its texture coordinates end where the picture ends inside a texture that may be larger.
void ElectronImage::drawQuad() const
{
    // A picture 800 wide in a texture of 1024 ends at 0.78125.
    const GLfloat right = GLfloat(m_splat.width()) / GLfloat(m_textureWidth);
    const GLfloat top = GLfloat(m_splat.height()) / GLfloat(m_textureHeight);
    const GLfloat boxWidth = GLfloat(m_boxWidth);
    const GLfloat boxHeight = GLfloat(m_boxHeight);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    // By default the texture is multiplied by the current colour, so white leaves the greys as
    // they are.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    // Corners are in model units, so the caller's projection must map the box onto the whole
    // viewport.
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(right, 0.0f);
    glVertex2f(boxWidth, 0.0f);
    glTexCoord2f(right, top);
    glVertex2f(boxWidth, boxHeight);
    glTexCoord2f(0.0f, top);
    glVertex2f(0.0f, boxHeight);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    // Blending is left on and texturing off, whatever they were before.
    glEnable(GL_BLEND);
}
