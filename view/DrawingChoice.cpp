#include "DrawingChoice.h"

namespace {

// The copied image costs the CPU the same few passes over the box's pixels whatever the
// electrons and centres. A sprite costs llvmpipe about what the copy costs for
// spriteCostInPixels of the box's pixels, and each pixel it covers about two of the copy's
// if it is an electron's, blended, and one if a centre's: the two meet near 1 000 electrons
// on the largest grid, and below that the sprites' frame is the quicker by up to a
// millisecond. Without the copy, the image drawn as a quad costs the renderer one plain fill
// of the box however many electrons there are, and a sprite's blended pixel about two: the
// two meet where the electrons' sprites would cover the box about once over.
ElectronDrawing cheaperElectronDrawing(const GlCapabilities &context, const DrawingLoad &load)
{
    const double spriteCostInPixels = 560.0;
    const double diameter = load.electronPixels;
    const double electrons = static_cast<double>(load.electrons);
    const double centreDiameter = load.largestCentrePixels;
    const double centres = static_cast<double>(load.centres);
    const double boxPixels = static_cast<double>(load.viewportWidth) * load.viewportHeight;
    if (context.framebufferCopy && context.textureFits(load.viewportWidth, load.viewportHeight)) {
        const double spritesCost = electrons * (spriteCostInPixels + 2.0 * diameter * diameter)
            + centres * (spriteCostInPixels + centreDiameter * centreDiameter);
        return spritesCost >= boxPixels ? ElectronDrawing::CopiedImage
                                        : ElectronDrawing::PointSprites;
    }
    const double spritePixels = electrons * diameter * diameter;
    return spritePixels >= boxPixels ? ElectronDrawing::Image : ElectronDrawing::PointSprites;
}

bool drawsPointsOf(const GlCapabilities &context, double pixels)
{
    return context.pointSprites && static_cast<float>(pixels) <= context.largestPoint;
}

CentreDrawing centreDrawing(const GlCapabilities &context, const DrawingLoad &load,
                            ElectronDrawing electrons)
{
    if (electrons == ElectronDrawing::CopiedImage && !load.followed)
        return CentreDrawing::InImage;
    const bool spritesOrImage = electrons == ElectronDrawing::PointSprites
        || electrons == ElectronDrawing::Image || electrons == ElectronDrawing::CopiedImage;
    return spritesOrImage && context.sizedPoints && drawsPointsOf(context, load.largestCentrePixels)
        ? CentreDrawing::SizedPoints
        : CentreDrawing::TexturedQuads;
}

} // namespace

DrawingChoice chooseDrawing(const GlCapabilities &context, const DrawingLoad &load,
                            std::optional<ElectronDrawing> requested)
{
    const bool pictureFits = context.textureFits(load.viewportWidth, load.viewportHeight);
    ElectronDrawing electrons = requested.value_or(cheaperElectronDrawing(context, load));
    if (electrons == ElectronDrawing::CopiedImage && !(context.framebufferCopy && pictureFits))
        electrons = ElectronDrawing::Image;
    if (electrons == ElectronDrawing::Image && !pictureFits)
        electrons = ElectronDrawing::PointSprites;
    if (electrons == ElectronDrawing::PointSprites && !drawsPointsOf(context, load.electronPixels))
        electrons = ElectronDrawing::TexturedQuads;
    return {electrons, centreDrawing(context, load, electrons)};
}
