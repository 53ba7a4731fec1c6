/*
 * Packs x, y and the diameter in pixels for each centre and draws them in one call: radius 10 at
 * 1.5 pixels a unit gives 30.
 */
#include "SpriteCentres.h"

#include "DiscTexture.h"

void SpriteCentres::draw(const GasFrame &frame)
{
    if (frame.centres.empty())
        return;
    m_points.resize(3 * frame.centres.size());
    GLfloat *point = m_points.data();
    for (const BoxSplat::Disc &centre : frame.centres) {
        point = DiscTexture::putSizedPoint(
            point, centre.x, centre.y,
            static_cast<GLfloat>(2.0 * centre.radius * frame.pixelsPerUnit));
    }
    m_texture.drawSizedPoints(m_points, frame.largestCentrePixels);
}
