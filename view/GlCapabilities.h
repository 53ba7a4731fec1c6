#ifndef GLCAPABILITIES_H
#define GLCAPABILITIES_H

// What an OpenGL context offers the ways of drawing, read once when it is set up. The
// defaults are a context that offers none of it (OpenGL 1.1 without a texture).
struct GlCapabilities
{
    // Points of a size set per vertex (glPointParameterfv: OpenGL 1.4).
    bool sizedPoints = false;
    // Points drawn as textured squares (OpenGL 2.0 or ARB_point_sprite).
    bool pointSprites = false;
    // The largest point, pixels across; 1 without point sprites.
    float largestPoint = 1.0f;
    // The largest texture, texels across; 0 where nothing is known.
    int largestTexture = 0;
    // Textures of any size (OpenGL 2.0 or ARB_texture_non_power_of_two), not only powers of two.
    bool texturesOfAnySize = false;
    // A texture in the window's layout of bytes can be copied into the framebuffer
    // (glBlitFramebuffer: OpenGL 3.0 or ARB_framebuffer_object, and a framebuffer that reads it).
    bool framebufferCopy = false;

    // The current context's; none without a current context.
    static GlCapabilities ofCurrentContext();

    // The side of the texture that holds `pixels` across: the next power of two where only
    // those are offered.
    int textureSide(int pixels) const;
    // Whether a picture of width x height pixels fits into one texture.
    bool textureFits(int width, int height) const;
};

#endif // GLCAPABILITIES_H
