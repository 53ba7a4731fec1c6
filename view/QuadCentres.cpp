/*
 * Writes one quad of eight floats for each centre, at its own radius, and draws them in one call.
 */
#include "QuadCentres.h"

#include "DiscTexture.h"

void QuadCentres::draw(const GasFrame &frame)
{
    m_corners.resize(8 * frame.centres.size());
    GLfloat *corner = m_corners.data();
    for (const BoxSplat::Disc &centre : frame.centres)
        corner = DiscTexture::putQuad(corner, centre.x, centre.y, static_cast<GLfloat>(centre.radius));
    m_texture.drawQuads(m_corners, frame.largestCentrePixels);
}
