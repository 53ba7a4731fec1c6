/*
 * Checks chooseDrawing, which picks a way to draw the electrons and one for the centres from what
 * the GL context offers, the load and an optional request. Each table row holds these three inputs
 * and the expected pair. The helpers start from a context that offers everything, or from a plain
 * load, and change one aspect, so that a row isolates what tips the choice. Nothing is drawn.
 */
#include <QtTest>

#include "DrawingChoice.h"

namespace {

// What llvmpipe offers: everything, points up to 255 pixels, textures up to 16384.
GlCapabilities everything()
{
    GlCapabilities context;
    context.sizedPoints = true;
    context.pointSprites = true;
    context.largestPoint = 255.0f;
    context.largestTexture = 16384;
    context.texturesOfAnySize = true;
    context.framebufferCopy = true;
    return context;
}

// The pointer to member names the one flag to clear, so a single helper serves all the bool
// offers.
GlCapabilities without(bool GlCapabilities::*offer)
{
    GlCapabilities context = everything();
    context.*offer = false;
    return context;
}

// With anySize false a picture's sides have to be rounded up to powers of two before they are held
// against texels.
GlCapabilities withLargestTexture(int texels, bool anySize = true)
{
    GlCapabilities context = everything();
    context.largestTexture = texels;
    context.texturesOfAnySize = anySize;
    return context;
}

GlCapabilities withLargestPoint(float pixels)
{
    GlCapabilities context = everything();
    context.largestPoint = pixels;
    return context;
}

// Electrons 10 pixels across in a viewport of 1000 x 1000 pixels; no centres unless given.
DrawingLoad load(std::size_t electrons, std::size_t centres = 0, double centrePixels = 0.0)
{
    DrawingLoad l;
    l.electrons = electrons;
    l.centres = centres;
    // 1000 x 1000 makes the box 10^6 pixels, the figure on which the electron counts in the table
    // are balanced. Changing it moves every threshold there.
    l.viewportWidth = 1000;
    l.viewportHeight = 1000;
    l.electronPixels = 10.0;
    l.largestCentrePixels = centrePixels;
    return l;
}

// The load is taken and returned by value, so these helpers can be nested around load().
DrawingLoad inViewport(DrawingLoad l, int width, int height)
{
    l.viewportWidth = width;
    l.viewportHeight = height;
    return l;
}

DrawingLoad followed(DrawingLoad l)
{
    l.followed = true;
    return l;
}

DrawingLoad withElectronPixels(DrawingLoad l, double pixels)
{
    l.electronPixels = pixels;
    return l;
}

// The test compares these texts, not the enumerators, so that a failure prints words. Each way
// therefore needs a text of its own: two that both fell through to "?" would count as equal.
const char *name(ElectronDrawing way)
{
    switch (way) {
    case ElectronDrawing::Discs: return "discs";
    case ElectronDrawing::PointSprites: return "point sprites";
    case ElectronDrawing::TexturedQuads: return "textured quads";
    case ElectronDrawing::Image: return "image";
    case ElectronDrawing::CopiedImage: return "copied image";
    }
    return "?";
}

const char *name(CentreDrawing way)
{
    switch (way) {
    case CentreDrawing::SizedPoints: return "sized points";
    case CentreDrawing::TexturedQuads: return "textured quads";
    case CentreDrawing::InImage: return "in the image";
    }
    return "?";
}

// No way asked for.
const int cheaper = -1;

} // namespace

Q_DECLARE_METATYPE(GlCapabilities)
Q_DECLARE_METATYPE(DrawingLoad)
Q_DECLARE_METATYPE(ElectronDrawing)
Q_DECLARE_METATYPE(CentreDrawing)

class TestDrawingChoice : public QObject
{
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
};

void TestDrawingChoice::choice_data()
{
    QTest::addColumn<GlCapabilities>("context");
    QTest::addColumn<DrawingLoad>("load");
    // An int rather than the enum, so that the column can also hold -1 for no request.
    QTest::addColumn<int>("requested");
    QTest::addColumn<ElectronDrawing>("electrons");
    QTest::addColumn<CentreDrawing>("centres");

    using E = ElectronDrawing;
    using C = CentreDrawing;
    const int copied = int(E::CopiedImage);
    const int image = int(E::Image);
    const int sprites = int(E::PointSprites);

    // With the copy an electron's sprite costs 560 + 2 x 10 x 10 of the box's 10^6 pixels,
    // and a centre's 560 + its square: they meet at 1316 electrons.
    QTest::newRow("copy: sprites cost the box, the copied image")
        << everything() << load(1316) << cheaper << E::CopiedImage << C::InImage;
    // One electron costs 560 + 200 = 760: 1315 of them make 999 400, just under the box, while
    // 1316 make 1 000 160.
    QTest::newRow("copy: sprites cost less, point sprites")
        << everything() << load(1315) << cheaper << E::PointSprites << C::SizedPoints;
    // 1000 x 760 = 760 000 for the electrons and 100 x (560 + 2500) = 306 000 for the centres come
    // to 1 066 000, over the box.
    QTest::newRow("copy: 100 large centres tip it")
        << everything() << load(1000, 100, 50.0) << cheaper << E::CopiedImage << C::InImage;
    // Here the centres add only 100 x (560 + 100) = 66 000, and 826 000 stays under the box.
    QTest::newRow("copy: 100 small centres do not")
        << everything() << load(1000, 100, 10.0) << cheaper << E::PointSprites << C::SizedPoints;
    // 5000 electrons alone cost 3 800 000, so the copy wins on cost; following one keeps the
    // centres out of the image.
    QTest::newRow("copy, an electron followed: the centres over its trail")
        << everything() << followed(load(5000, 30, 100.0)) << cheaper << E::CopiedImage
        << C::SizedPoints;
    // Without it, the electrons' sprites against the box once over: 10 000 of 100 pixels.
    QTest::newRow("no copy: sprites cover the box, the image as a quad")
        << without(&GlCapabilities::framebufferCopy) << load(10000) << cheaper << E::Image
        << C::SizedPoints;
    // 9999 x 100 = 999 900 is under the box. The centres' 100 x 2500 pixels would take it over,
    // but without the copy they do not count.
    QTest::newRow("no copy: sprites cover less, point sprites")
        << without(&GlCapabilities::framebufferCopy) << load(9999, 100, 50.0) << cheaper
        << E::PointSprites << C::SizedPoints;
    // The request falls back to the nearest way still offered, the image as a quad, although 10
    // electrons would be far cheaper as sprites.
    QTest::newRow("no copy asked for the copy: the image as a quad")
        << without(&GlCapabilities::framebufferCopy) << load(10) << copied << E::Image
        << C::SizedPoints;
    // A picture of the viewport's size has to fit into one texture.
    QTest::newRow("texture too small for the copy: point sprites")
        << withLargestTexture(999) << load(10000) << cheaper << E::PointSprites << C::SizedPoints;
    QTest::newRow("texture too small, the copy asked for: point sprites")
        << withLargestTexture(999) << load(10) << copied << E::PointSprites << C::SizedPoints;
    QTest::newRow("texture too small for the quad: point sprites")
        << withLargestTexture(999) << load(10) << image << E::PointSprites << C::SizedPoints;
    // The width of 1000 fits and the height of 1001 does not: both sides are held against the
    // limit.
    QTest::newRow("texture too small in height only")
        << withLargestTexture(1000) << inViewport(load(10000), 1000, 1001) << cheaper
        << E::PointSprites << C::SizedPoints;
    // The limit is inclusive, as a side of 1000 fits a largest texture of 1000.
    QTest::newRow("texture just large enough")
        << withLargestTexture(1000) << load(10000) << cheaper << E::CopiedImage << C::InImage;
    QTest::newRow("powers of two only: 1000 needs 1024")
        << withLargestTexture(1023, false) << load(10) << image << E::PointSprites
        << C::SizedPoints;
    QTest::newRow("powers of two only: 1024 is enough")
        << withLargestTexture(1024, false) << load(10) << image << E::Image << C::SizedPoints;
    // Two offers are changed here, so a lambda builds the context and is called on the spot.
    QTest::newRow("texture too small, no point sprites: textured quads")
        << [] { GlCapabilities c = withLargestTexture(999); c.pointSprites = false; return c; }()
        << load(10000) << cheaper << E::TexturedQuads << C::TexturedQuads;
    // Point sprites, and the centres' sized ones.
    QTest::newRow("no point sprites: textured quads")
        << without(&GlCapabilities::pointSprites) << load(10) << cheaper << E::TexturedQuads
        << C::TexturedQuads;
    // A request for sprites that cannot be met goes to textured quads.
    QTest::newRow("no point sprites, asked for: textured quads")
        << without(&GlCapabilities::pointSprites) << load(10) << sprites << E::TexturedQuads
        << C::TexturedQuads;
    // Sized points are still offered here, yet the centres go to quads: they depend on the point
    // sprites as well.
    QTest::newRow("no point sprites, the image: centres as quads")
        << without(&GlCapabilities::pointSprites) << load(10) << image << E::Image
        << C::TexturedQuads;
    // Electrons of 10 pixels exceed 9.5. The centres follow them to quads although their own size
    // here is 0; they do so in every row with electrons as discs or textured quads.
    QTest::newRow("electrons larger than the largest point: textured quads")
        << withLargestPoint(9.5f) << load(10) << cheaper << E::TexturedQuads << C::TexturedQuads;
    QTest::newRow("electrons as large as the largest point: point sprites")
        << withLargestPoint(10.0f) << load(10) << cheaper << E::PointSprites << C::SizedPoints;
    // The electrons' sprites do not depend on sized points, so only the centres change.
    QTest::newRow("no sized points: centres as quads")
        << without(&GlCapabilities::sizedPoints) << load(10, 30, 40.0) << cheaper
        << E::PointSprites << C::TexturedQuads;
    // Each kind is held against the limit by its own size: 120 is too large for 100, the
    // electrons' 10 is not.
    QTest::newRow("centres larger than the largest point: quads")
        << withLargestPoint(100.0f) << load(10, 30, 120.0) << cheaper << E::PointSprites
        << C::TexturedQuads;
    // Textured quads remain when the context offers nothing, which makes them the last resort.
    QTest::newRow("nothing offered: textured quads")
        << GlCapabilities() << load(10000) << cheaper << E::TexturedQuads << C::TexturedQuads;
    // A way asked for holds where the context offers it.
    QTest::newRow("discs asked for")
        << everything() << load(10000) << int(E::Discs) << E::Discs << C::TexturedQuads;
    QTest::newRow("textured quads asked for")
        << everything() << load(10000) << int(E::TexturedQuads) << E::TexturedQuads
        << C::TexturedQuads;
    // A request overrides the cost: without one, 10 000 electrons at 760 each would lead to the
    // copied image.
    QTest::newRow("point sprites asked for")
        << everything() << load(10000) << sprites << E::PointSprites << C::SizedPoints;
    QTest::newRow("the image asked for")
        << everything() << load(10000) << image << E::Image << C::SizedPoints;
    // The reverse case: 10 electrons cost 7600 as sprites, and the request still brings the copy.
    QTest::newRow("the copy asked for")
        << everything() << load(10) << copied << E::CopiedImage << C::InImage;
    // A viewport of no size shows nothing; the copy of nothing is the cheapest.
    QTest::newRow("no viewport")
        << everything() << withElectronPixels(inViewport(load(10), 0, 0), 0.0) << cheaper
        << E::CopiedImage << C::InImage;
}

void TestDrawingChoice::choice()
{
    QFETCH(GlCapabilities, context);
    QFETCH(DrawingLoad, load);
    QFETCH(int, requested);
    QFETCH(ElectronDrawing, electrons);
    QFETCH(CentreDrawing, centres);

    // The marker -1 has to become an empty optional before the cast; other values are enumerators
    // that choice_data turned into ints.
    const DrawingChoice choice =
        chooseDrawing(context, load,
                      requested == cheaper ? std::nullopt
                                           : std::optional<ElectronDrawing>(ElectronDrawing(requested)));
    QCOMPARE(name(choice.electrons), name(electrons));
    QCOMPARE(name(choice.centres), name(centres));
}

QTEST_MAIN(TestDrawingChoice)
#include "tst_drawingchoice.moc"
