#ifndef ELECTRONIMAGE_H
#define ELECTRONIMAGE_H

#include <qopengl.h>

#include <vector>

#include "ElectronSplat.h"

struct Electron;

// Draws every electron at once as one picture of the box: the CPU draws it (ElectronSplat)
// into a texture of the viewport's size in pixels, which goes onto the box texel for pixel,
// opaque. Unlike sprites it costs the renderer the same whatever the number and size of the
// electrons, so it suits software renderers. Two ways to put it there:
// - copy(): the texture, in the window's own layout of pixels and with the centres drawn
//   in, is copied into the framebuffer (glBlitFramebuffer: OpenGL 3.0 or
//   ARB_framebuffer_object). Mesa's software renderers copy it row by row, far quicker than
//   they sample a texture or draw the centres' sprites.
// - draw(): a grey texture drawn as one quad over the box; OpenGL 1.1 is enough (a texture
//   a power of two in size where other sizes are not offered).
// Either needs a texture as large as the viewport. Every call needs the context of
// create() current.
class ElectronImage
{
public:
    // Finds what the context offers; call once per new context.
    void create();
    bool isCreated() const { return m_largestTexture > 0; }

    // Threads that share out the drawing of the picture (not owned; none by default).
    void setWorkers(WorkerPool *workers) { m_splat.setWorkers(workers); }

    // The viewport's size in pixels and the box's in model units; call whenever they change.
    void setSize(int width, int height, double boxWidth, double boxHeight);
    // Whether the context offers the quad, and the copy, for a viewport of the size set.
    bool fits() const;
    bool copies() const { return fits() && m_copies; }

    // Electrons as discs of `radius` model units, white at alpha 0.7 over black, covering
    // the whole box in the current viewport, whatever the blending; the caller draws the
    // outline and the centres above.
    void draw(const std::vector<Electron> &electrons, double radius);
    // The same by the copy, with `discs` opaque over the electrons, so that the caller draws
    // only the outline; false, with nothing drawn, where the context turns out unable to
    // read the texture through a framebuffer.
    bool copy(const std::vector<Electron> &electrons, double radius,
              const std::vector<ElectronSplat::Disc> &discs, std::uint32_t discColour);

private:
    enum class Transfer { Copy, Quad };

    void prepareTexture(Transfer transfer);
    void allocateTexture(Transfer transfer);
    // Whether the texture can be read through m_readFramebuffer.
    bool attachToReadFramebuffer();
    void copyToViewport(const std::vector<std::uint32_t> &pixels);
    void drawQuad() const;

    ElectronSplat m_splat;
    double m_boxWidth = 0.0;
    double m_boxHeight = 0.0;
    GLint m_largestTexture = 0;
    bool m_anySize = false;
    bool m_copies = false;
    GLuint m_texture = 0;
    // The framebuffer that reads the texture for a copy; 0 until the first copy.
    GLuint m_readFramebuffer = 0;
    // The texture's size and layout as allocated; size 0 until the first draw after a change
    // of size.
    GLsizei m_textureWidth = 0;
    GLsizei m_textureHeight = 0;
    Transfer m_textureTransfer = Transfer::Quad;
};

#endif // ELECTRONIMAGE_H
