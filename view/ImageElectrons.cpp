/*
 * Each frame the CPU draws the picture, its bytes are uploaded into the texture's lower corner,
 * and one quad shows that part. The texture outlasts the frame and gets new storage when the
 * picture's size differs from the one it was allocated for.
 */
#include "ImageElectrons.h"

void ImageElectrons::draw(const GasFrame &frame)
{
    if (m_picture.width() == 0 || m_picture.height() == 0)
        return;
    // The stored sizes start at 0, so the first picture that is not empty allocates too.
    if (m_picture.width() != m_pictureWidth || m_picture.height() != m_pictureHeight)
        allocateTexture();
    const std::vector<std::uint8_t> &grey = m_picture.draw(frame.electrons, frame.electronRadius);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // The rows are read without padding; at GL's default alignment of 4, a row of 101 bytes would
    // be read as 104 and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_picture.width(), m_picture.height(), GL_LUMINANCE,
                    GL_UNSIGNED_BYTE, grey.data());
    drawQuad(frame.boxWidth, frame.boxHeight);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void ImageElectrons::allocateTexture()
{
    if (m_texture == 0)
        glGenTextures(1, &m_texture);
    m_pictureWidth = m_picture.width();
    m_pictureHeight = m_picture.height();
    m_textureWidth = m_context.textureSide(m_pictureWidth);
    m_textureHeight = m_context.textureSide(m_pictureHeight);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // The default minifying filter wants mipmaps, and without them the texture would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE8, m_textureWidth, m_textureHeight, 0,
                 GL_LUMINANCE, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Texel (i, j) lies on pixel (i, j) of the viewport: the quad's corners are the box's, and
// its texture coordinates end where the picture ends inside a texture that may be larger.
void ImageElectrons::drawQuad(double boxWidth, double boxHeight) const
{
    // A picture 800 wide in a texture 1024 wide ends at 800 / 1024 = 0.78125.
    const GLfloat right = GLfloat(m_pictureWidth) / GLfloat(m_textureWidth);
    const GLfloat top = GLfloat(m_pictureHeight) / GLfloat(m_textureHeight);
    const GLfloat width = GLfloat(boxWidth);
    const GLfloat height = GLfloat(boxHeight);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(right, 0.0f);
    glVertex2f(width, 0.0f);
    glTexCoord2f(right, top);
    glVertex2f(width, height);
    glTexCoord2f(0.0f, top);
    glVertex2f(0.0f, height);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
}
