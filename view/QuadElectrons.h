#ifndef QUADELECTRONS_H
#define QUADELECTRONS_H

#include <qopengl.h>

#include <vector>

#include "DrawingWay.h"

class DiscTexture;

// Every electron a quad of the disc texture, all in one vertex array: OpenGL 1.1.
class QuadElectrons : public DrawingWay
{
public:
    // The texture is not owned and outlives the way.
    explicit QuadElectrons(DiscTexture &texture) : m_texture(texture) {}
    void draw(const GasFrame &frame) override;

private:
    DiscTexture &m_texture;
    std::vector<GLfloat> m_corners;  // kept between frames
};

#endif // QUADELECTRONS_H
