#ifndef SPRITECENTRES_H
#define SPRITECENTRES_H

#include <qopengl.h>

#include <vector>

#include "DrawingWay.h"

class DiscTexture;

// Every centre a point sprite of the disc texture of its own size, one vertex a centre, all
// in one call: OpenGL 1.4 with point sprites.
class SpriteCentres : public DrawingWay
{
public:
    // The texture is not owned and outlives the way.
    explicit SpriteCentres(const DiscTexture &texture) : m_texture(texture) {}
    void draw(const GasFrame &frame) override;

private:
    const DiscTexture &m_texture;
    std::vector<GLfloat> m_points;  // kept between frames
};

#endif // SPRITECENTRES_H
