#ifndef SPRITEELECTRONS_H
#define SPRITEELECTRONS_H

#include <qopengl.h>

#include <vector>

#include "DrawingWay.h"

class DiscTexture;

// Every electron a point sprite of the disc texture, all in one call.
class SpriteElectrons : public DrawingWay
{
public:
    // The texture is not owned and outlives the way.
    explicit SpriteElectrons(const DiscTexture &texture) : m_texture(texture) {}
    void draw(const GasFrame &frame) override;

private:
    const DiscTexture &m_texture;
    std::vector<GLfloat> m_vertices;  // kept between frames
};

#endif // SPRITEELECTRONS_H
