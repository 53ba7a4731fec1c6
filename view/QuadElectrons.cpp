/*
 * Writes one quad of eight floats for each electron, at the one radius they share in a frame, and
 * draws them in one call.
 */
#include "QuadElectrons.h"

#include "DiscTexture.h"
#include "Electron.h"

void QuadElectrons::draw(const GasFrame &frame)
{
    m_corners.resize(8 * frame.electrons.size());
    GLfloat *corner = m_corners.data();
    const GLfloat radius = static_cast<GLfloat>(frame.electronRadius);
    for (const Electron &electron : frame.electrons)
        corner = DiscTexture::putQuad(corner, electron.x, electron.y, radius);
    m_texture.drawQuads(m_corners, frame.electronPixels);
}
