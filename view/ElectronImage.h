#ifndef ELECTRONIMAGE_H
#define ELECTRONIMAGE_H

#include <qopengl.h>

#include <vector>

#include "ElectronSplat.h"

struct Electron;

// Draws every electron at once as one picture of the box: the CPU draws it (ElectronSplat)
// into a grey texture of the viewport's size in pixels, shown opaque, texel for pixel, as
// one quad over the box. Unlike sprites it costs the renderer the same few fills whatever
// the number and size of the electrons, so it suits software renderers. OpenGL 1.1 is
// enough (a texture a power of two in size where other sizes are not offered); it needs
// a texture as large as the viewport. Every call needs the context of create() current.
class ElectronImage
{
public:
    // Finds the context's largest texture; call once per new context.
    void create();
    bool isCreated() const { return m_largestTexture > 0; }

    // The viewport's size in pixels and the box's in model units; call whenever they change.
    void setSize(int width, int height, double boxWidth, double boxHeight);
    // Whether the context offers a texture for a viewport of the size set.
    bool fits() const;

    // Discs of `radius` model units, white at alpha 0.7 over black, covering the whole box
    // with the blending switched off; the caller draws the outline and the centres above.
    void draw(const std::vector<Electron> &electrons, double radius);

private:
    void allocateTexture();
    void drawQuad() const;

    ElectronSplat m_splat;
    double m_boxWidth = 0.0;
    double m_boxHeight = 0.0;
    GLint m_largestTexture = 0;
    bool m_anySize = false;
    GLuint m_texture = 0;
    // The texture's size as allocated; 0 until the first draw after a change of size.
    GLsizei m_textureWidth = 0;
    GLsizei m_textureHeight = 0;
};

#endif // ELECTRONIMAGE_H
