#include "SpriteElectrons.h"

#include "DiscTexture.h"
#include "Electron.h"

void SpriteElectrons::draw(const GasFrame &frame)
{
    // A viewport of no size gives no size, which glPointSize refuses; nothing shows then.
    if (frame.electrons.empty() || frame.electronPixels <= 0.0f)
        return;
    m_vertices.resize(2 * frame.electrons.size());
    GLfloat *vertex = m_vertices.data();
    for (const Electron &electron : frame.electrons) {
        *vertex++ = static_cast<GLfloat>(electron.x);
        *vertex++ = static_cast<GLfloat>(electron.y);
    }
    m_texture.drawPoints(m_vertices, frame.electronPixels);
}
