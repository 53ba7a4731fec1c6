#include "ElectronImage.h"

#include <QOpenGLContext>

#include "Electron.h"

namespace {

bool contextHasTexturesOfAnySize()
{
    const QOpenGLContext *context = QOpenGLContext::currentContext();
    return context
        && (context->format().version() >= qMakePair(2, 0)
            || context->hasExtension(QByteArrayLiteral("GL_ARB_texture_non_power_of_two")));
}

GLsizei powerOfTwoFrom(int size)
{
    GLsizei power = 1;
    while (power < size)
        power *= 2;
    return power;
}

} // namespace

void ElectronImage::create()
{
    m_texture = 0;
    m_textureWidth = 0;
    m_textureHeight = 0;
    m_largestTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_largestTexture);
    m_anySize = contextHasTexturesOfAnySize();
}

void ElectronImage::setSize(int width, int height, double boxWidth, double boxHeight)
{
    m_boxWidth = boxWidth;
    m_boxHeight = boxHeight;
    if (width != m_splat.width() || height != m_splat.height())
        m_textureWidth = m_textureHeight = 0;
    m_splat.setSize(width, height, boxWidth, boxHeight);
}

bool ElectronImage::fits() const
{
    const GLsizei largest = m_largestTexture;
    const bool anySize = m_anySize;
    const auto fitsIn = [largest, anySize](int size) {
        return (anySize ? size : powerOfTwoFrom(size)) <= largest;
    };
    return isCreated() && fitsIn(m_splat.width()) && fitsIn(m_splat.height());
}

void ElectronImage::draw(const std::vector<Electron> &electrons, double radius)
{
    if (m_splat.width() == 0 || m_splat.height() == 0)
        return;
    const std::vector<std::uint8_t> &grey = m_splat.draw(electrons, radius);
    if (m_textureWidth == 0)
        allocateTexture();
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_splat.width(), m_splat.height(), GL_LUMINANCE,
                    GL_UNSIGNED_BYTE, grey.data());
    drawQuad();
    glBindTexture(GL_TEXTURE_2D, 0);
}

void ElectronImage::allocateTexture()
{
    if (m_texture == 0)
        glGenTextures(1, &m_texture);
    m_textureWidth = m_anySize ? m_splat.width() : powerOfTwoFrom(m_splat.width());
    m_textureHeight = m_anySize ? m_splat.height() : powerOfTwoFrom(m_splat.height());
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE8, m_textureWidth, m_textureHeight, 0,
                 GL_LUMINANCE, GL_UNSIGNED_BYTE, nullptr);
}

// Texel (i, j) lies on pixel (i, j) of the viewport: the quad's corners are the box's, and
// its texture coordinates end where the picture ends inside a texture that may be larger.
void ElectronImage::drawQuad() const
{
    const GLfloat right = GLfloat(m_splat.width()) / GLfloat(m_textureWidth);
    const GLfloat top = GLfloat(m_splat.height()) / GLfloat(m_textureHeight);
    const GLfloat boxWidth = GLfloat(m_boxWidth);
    const GLfloat boxHeight = GLfloat(m_boxHeight);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(right, 0.0f);
    glVertex2f(boxWidth, 0.0f);
    glTexCoord2f(right, top);
    glVertex2f(boxWidth, boxHeight);
    glTexCoord2f(0.0f, top);
    glVertex2f(0.0f, boxHeight);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
}
