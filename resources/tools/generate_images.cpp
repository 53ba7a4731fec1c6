// Draws the program's pictures: the three button icons, the two title-page logos, the five
// placeholder portraits, the application icon and the figure of the theory document. The generated files are committed; run
//   cmake --build <build> --target regenerate_images
// to draw them anew into resources/img, resources/icons and resources/theory.

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRadialGradient>
#include <QTextStream>

#include <cmath>
#include <vector>

namespace {

// A circle in image pixels, with y growing downwards. The same list of discs is traced by
// traceTrajectory and painted by drawScatterer, so the path and the picture agree.
struct Disc {
    QPointF centre;
    double radius;
};

// The hints are set after begin(), as they belong to the active painter. The painter draws
// straight into the caller's image, so each drawing function calls end() before it returns that
// image.
void beginPainting(QPainter &painter, QImage &image)
{
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// Reports every file on stderr and hands the result back, so that main can go on after a failure
// and still return an error code.
bool save(const QImage &image, const QString &path, const char *format)
{
    const bool ok = image.save(path, format);
    QTextStream(stderr) << (ok ? "wrote " : "FAILED ") << path << '\n';
    return ok;
}

// A soft shadow under a round button: a radial fade from dark to clear.
void drawRoundShadow(QPainter &painter, QPointF centre, double radius)
{
    // Up to the 0.80 stop the shadow is evenly dark. With radius 116 the gradient reaches 124 and
    // starts to fade at about 99, so the part that shows past the button's edge is already fading.
    // The shift of 6 leaves 14 pixels of shadow below the button but 2 above it.
    QRadialGradient shadow(centre + QPointF(0, 6), radius + 8);
    shadow.setColorAt(0.80, QColor(0, 0, 0, 90));
    shadow.setColorAt(1.00, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(centre + QPointF(0, 6), radius + 8, radius + 8);
}

// A glossy round button: dark rim, body lit from the upper left, a glassy highlight on top.
void drawRoundButton(QPainter &painter, QPointF centre, double radius, QColor light, QColor dark)
{
    // Besides painting the shadow, this leaves the painter without a pen. The rim, body and
    // highlight below rely on that and would otherwise get an outline.
    drawRoundShadow(painter, centre, radius);

    QLinearGradient rim(centre - QPointF(0, radius), centre + QPointF(0, radius));
    rim.setColorAt(0.0, dark.lighter(120));
    rim.setColorAt(1.0, dark.darker(170));
    painter.setBrush(rim);
    painter.drawEllipse(centre, radius, radius);

    // The body is 8 pixels smaller all round, which leaves the rim gradient visible as a ring.
    const double body = radius - 8;
    // The light spot lies 0.5 body from the centre (0.3 and 0.4 are the legs of that triangle), so
    // the farthest point of the edge is 1.5 body away. With that as the gradient's radius the full
    // dark colour is reached just at the lower right edge.
    QRadialGradient bodyGradient(centre + QPointF(-0.3 * body, -0.4 * body), 1.5 * body);
    bodyGradient.setColorAt(0.0, light.lighter(130));
    bodyGradient.setColorAt(0.45, light);
    bodyGradient.setColorAt(1.0, dark);
    painter.setBrush(bodyGradient);
    painter.drawEllipse(centre, body, body);

    // The highlight starts 0.93 body above the centre and ends 0.02 body below it. It is narrower
    // than the body, so it stays inside the body's circle.
    const QRectF glossRect(centre.x() - 0.78 * body, centre.y() - 0.93 * body, 1.56 * body, 0.95 * body);
    QLinearGradient gloss(glossRect.topLeft(), glossRect.bottomLeft());
    gloss.setColorAt(0.0, QColor(255, 255, 255, 165));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 10));
    painter.setBrush(gloss);
    painter.drawEllipse(glossRect);
}

// Fills a white symbol with rounded corners and a faint shadow below it.
void drawSymbol(QPainter &painter, const QPainterPath &symbol)
{
    // The pen has the colour of the fill and straddles the path, so it widens the symbol by 7
    // pixels on each side, and its round joins make the rounded corners.
    QPen outline(Qt::white, 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Pen and brush are both translucent and overlap inside the path, which makes a darker band
    // there. The white symbol hides it, as it reaches 7 pixels past the path while the shadow is
    // moved by just 4.
    painter.setPen(QPen(QColor(0, 0, 0, 70), 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(0, 0, 0, 70));
    painter.drawPath(symbol.translated(0, 4));
    painter.setPen(outline);
    painter.setBrush(Qt::white);
    painter.drawPath(symbol);
}

// A new QImage holds uninitialised pixels, so the fill is needed. What the drawing leaves
// uncovered stays transparent in the saved icon.
QImage newIcon()
{
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

QImage drawPlayIcon()
{
    QImage image = newIcon();
    QPainter painter;
    beginPainting(painter, image);
    // The centre is 4 pixels above the middle of the image to make room for the shadow, whose
    // lower edge is at 124 + 6 + 124 = 254 of 256.
    const QPointF centre(128, 124);
    drawRoundButton(painter, centre, 116, QColor(60, 145, 245), QColor(10, 60, 165));
    // The triangle's centroid sits a little right of the centre, where the eye expects it.
    QPainterPath triangle;
    triangle.moveTo(centre + QPointF(-30, -48));
    triangle.lineTo(centre + QPointF(54, 0));
    triangle.lineTo(centre + QPointF(-30, 48));
    triangle.closeSubpath();
    drawSymbol(painter, triangle);
    painter.end();
    return image;
}

// Uses the same button size and centre as drawPlayIcon, so the two icons can replace each other
// without a jump.
QImage drawStopIcon()
{
    QImage image = newIcon();
    QPainter painter;
    beginPainting(painter, image);
    const QPointF centre(128, 124);
    drawRoundButton(painter, centre, 116, QColor(240, 70, 60), QColor(150, 15, 15));
    QPainterPath square;
    // The pen in drawSymbol adds 7 pixels on each side, so this square of 76 comes out 90 wide.
    square.addRect(QRectF(centre - QPointF(38, 38), QSizeF(76, 76)));
    drawSymbol(painter, square);
    painter.end();
    return image;
}

// A thick green arrow that rises from the lower right, bends over and points to the left.
QImage drawGoBackIcon()
{
    QImage image = newIcon();
    QPainter painter;
    beginPainting(painter, image);

    // The spine is the centre line of the shaft, which the stroker turns into an outline 50 wide.
    // It ends at x = 126, just short of the head's base at 124; the round cap carries the shaft on
    // into the head, so the two overlap.
    QPainterPath spine;
    spine.moveTo(196, 214);
    spine.cubicTo(236, 140, 196, 92, 126, 92);
    QPainterPathStroker stroker;
    stroker.setWidth(50);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath head;
    head.moveTo(20, 92);
    head.lineTo(124, 26);
    head.lineTo(124, 158);
    head.closeSubpath();
    // Joining the shapes into one outline keeps the dark pen from drawing a seam where the shaft
    // enters the head.
    const QPainterPath arrow = stroker.createStroke(spine).united(head).simplified();

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawPath(arrow.translated(0, 7));

    // The gradient runs from the top of the head at y = 26 to about the bottom of the shaft's
    // round cap, 214 + 25 = 239.
    QLinearGradient fill(0, 26, 0, 240);
    fill.setColorAt(0.0, QColor(140, 230, 100));
    fill.setColorAt(0.5, QColor(60, 175, 50));
    fill.setColorAt(1.0, QColor(25, 115, 25));
    painter.setPen(QPen(QColor(20, 90, 20), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(arrow);

    // A glassy streak along the upper edge of the shaft.
    painter.setClipPath(arrow);
    // The clip set above cuts the streak off at the arrow's edge. It stays in force until end(),
    // so anything else drawn after it would be cut as well.
    painter.setPen(QPen(QColor(255, 255, 255, 90), 12, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    QPainterPath streak;
    streak.moveTo(205, 170);
    streak.cubicTo(222, 122, 188, 78, 120, 76);
    painter.drawPath(streak);
    painter.end();
    return image;
}

// A deep blue panel with a thin light frame: the background of both logos and the app icon.
void drawPanel(QPainter &painter, const QRectF &rect, double cornerRadius)
{
    QLinearGradient background(rect.topLeft(), rect.bottomRight());
    background.setColorAt(0.0, QColor(28, 62, 120));
    background.setColorAt(1.0, QColor(8, 22, 52));
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(rect, cornerRadius, cornerRadius);
    painter.setPen(QPen(QColor(150, 190, 255, 120), 2));
    painter.setBrush(Qt::NoBrush);
    // The frame's corner radius shrinks by the inset, which keeps its corners parallel to the
    // panel's: 44 gives 38. For a square panel qMax holds the radius at 0 instead of -6.
    const double inset = 6;
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset),
                            qMax(0.0, cornerRadius - inset), qMax(0.0, cornerRadius - inset));
}

// A force centre drawn as a lit sphere.
void drawScatterer(QPainter &painter, const Disc &disc)
{
    // All measures scale with the radius, so discs of different sizes are lit alike. For r = 20
    // the light spot is at (-7, -8) and the gradient ends 27 from it; the lower right edge lies
    // beyond that and takes the last colour.
    const QPointF c = disc.centre;
    const double r = disc.radius;
    QRadialGradient sphere(c + QPointF(-0.35 * r, -0.4 * r), 1.35 * r);
    sphere.setColorAt(0.0, QColor(255, 236, 170));
    sphere.setColorAt(0.35, QColor(245, 170, 50));
    sphere.setColorAt(1.0, QColor(150, 60, 10));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sphere);
    painter.drawEllipse(c, r, r);
}

// Marks the greatest radius that a disc reaches. Draw it before the disc, which then covers the
// inner part of the line when it is fully grown.
void drawPulsationRing(QPainter &painter, QPointF centre, double radius)
{
    painter.setPen(QPen(QColor(255, 200, 120, 110), 1.5, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
}

// The glow reaches three radii. Its 0.35 stop falls at 1.05 radii, just outside the white core, so
// the brightest blue borders on the core and then fades to nothing.
void drawElectron(QPainter &painter, QPointF position, double radius)
{
    QRadialGradient glow(position, 3 * radius);
    glow.setColorAt(0.0, QColor(200, 240, 255, 255));
    glow.setColorAt(0.35, QColor(120, 210, 255, 200));
    glow.setColorAt(1.0, QColor(60, 160, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(position, 3 * radius, 3 * radius);
    painter.setBrush(Qt::white);
    painter.drawEllipse(position, radius, radius);
}

// A glowing path drawn segment by segment, fading towards its start.
void drawTrail(QPainter &painter, const std::vector<QPointF> &points, double width)
{
    // With fewer than two points the inner loop doesn't run, so n - 1 is never a zero divisor.
    // With two points the single segment has age 1 and is drawn at full strength.
    const int n = int(points.size());
    // Each pass covers the whole path before the next begins: first a wide faint glow, then a
    // narrower one, then the bright core. Drawing all three per segment would lay the glow of
    // later segments over earlier parts of the core.
    for (int pass = 0; pass < 3; ++pass) {
        const double passWidth = width * (pass == 0 ? 4.0 : pass == 1 ? 2.0 : 1.0);
        const int passAlpha = pass == 0 ? 45 : pass == 1 ? 110 : 255;
        const QColor colour = pass == 2 ? QColor(230, 250, 255) : QColor(90, 190, 255);
        for (int i = 1; i < n; ++i) {
            // For ten points the first segment has age 1/9 and gets about a third of the pass's
            // alpha; the last one has age 1 and gets all of it.
            const double age = double(i) / double(n - 1);
            QColor c = colour;
            c.setAlpha(int(passAlpha * (0.25 + 0.75 * age)));
            painter.setPen(QPen(c, passWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawLine(points[i - 1], points[i]);
        }
    }
}

// First contact of the ray p + s·v (s > 0) with a disc, or a negative value if there is none.
double hitDisc(QPointF p, QPointF v, const Disc &disc)
{
    // Puts the ray into the circle's equation, which gives a s² + b s + c = 0. With p = (0, 0), v
    // = (1, 0) and a disc of radius 4 at (10, 0), a = 1, b = -20 and c = 84, so s = (20 - 8) / 2 =
    // 6. The velocity need not have unit length but must not be zero.
    const QPointF d = p - disc.centre;
    const double a = QPointF::dotProduct(v, v);
    const double b = 2 * QPointF::dotProduct(d, v);
    const double c = QPointF::dotProduct(d, d) - disc.radius * disc.radius;
    const double discriminant = b * b - 4 * a * c;
    if (discriminant < 0)
        return -1;
    // The smaller root is where the ray enters. It is negative if the disc lies behind or p is
    // inside it, and the small threshold also drops the disc that the path has just left, where
    // rounding could give a contact at almost no distance.
    const double s = (-b - std::sqrt(discriminant)) / (2 * a);
    return s > 1e-9 ? s : -1;
}

// The normal must have unit length; its sign doesn't matter. The part of v along it is reversed
// and the rest kept, so the speed stays the same: (1, 0.5) at normal (-1, 0) becomes (-1, 0.5).
QPointF reflect(QPointF v, QPointF normal)
{
    return v - 2 * QPointF::dotProduct(v, normal) * normal;
}

// Traces a billiard trajectory with specular reflections at the discs and at the box.
std::vector<QPointF> traceTrajectory(const QRectF &box, const std::vector<Disc> &discs,
                                     QPointF start, QPointF velocity, int bounces)
{
    // The result holds the start and one point per bounce, so bounces + 1 in all. The start must
    // lie in the box and outside the discs, and the velocity must not be zero.
    std::vector<QPointF> points{start};
    QPointF p = start;
    // With unit speed the ray parameter is the distance in pixels, and at least one component is
    // non-zero, so some wall always replaces the initial 1e300.
    QPointF v = velocity / std::hypot(velocity.x(), velocity.y());
    for (int bounce = 0; bounce < bounces; ++bounce) {
        double best = 1e300;
        QPointF normal;
        // Just the walls that the path moves towards are tried, so the wall it has just left can't
        // stop it again. As y grows downwards, v.y() > 0 leads to the bottom.
        if (v.x() > 0) { best = (box.right() - p.x()) / v.x(); normal = QPointF(-1, 0); }
        if (v.x() < 0) { best = (box.left() - p.x()) / v.x(); normal = QPointF(1, 0); }
        // The comparison is strict, so in an exact corner the side wall wins. The other wall then
        // takes the next bounce at distance 0, which turns the path back and adds the same point
        // twice.
        if (v.y() > 0 && (box.bottom() - p.y()) / v.y() < best) {
            best = (box.bottom() - p.y()) / v.y();
            normal = QPointF(0, -1);
        }
        if (v.y() < 0 && (box.top() - p.y()) / v.y() < best) {
            best = (box.top() - p.y()) / v.y();
            normal = QPointF(0, 1);
        }
        // A disc counts if it is nearer than the wall and all discs tried so far. Its normal
        // points from the centre to the contact and is scaled to unit length, as reflect needs.
        for (const Disc &disc : discs) {
            const double s = hitDisc(p, v, disc);
            if (s > 0 && s < best) {
                best = s;
                const QPointF out = p + s * v - disc.centre;
                normal = out / std::hypot(out.x(), out.y());
            }
        }
        p += best * v;
        v = reflect(v, normal);
        points.push_back(p);
    }
    return points;
}

// Left logo: a square lattice of pulsating scatterers, each caught at its own phase.
QImage drawLatticeLogo()
{
    QImage image(208, 226, QImage::Format_RGB888);
    QPainter painter;
    beginPainting(painter, image);
    // The panel has square corners and covers the whole image. This matters, as the RGB888 image
    // has no alpha and starts with undefined pixels.
    drawPanel(painter, QRectF(image.rect()), 0);

    const int columns = 4;
    const int rows = 4;
    const double cell = 44;
    // Four cells of 44 take 176 pixels, which leaves margins of 16 at the sides and 25 above and
    // below. The origin is the middle of the first cell.
    const QPointF origin(16 + cell / 2, 25 + cell / 2);
    const double meanRadius = 10;
    const double amplitude = 5;
    const double pi = std::acos(-1.0);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const QPointF c = origin + QPointF(j * cell, i * cell);
            // Spreads the phases over sixteenths of a turn, the same at every run. For i = 0, j =
            // 1 it is 5/16 of a turn, with sine 0.92, so the radius is 10 + 4.6; radii stay
            // between 5 and 15, well inside a cell.
            const double phase = 2 * pi * double((5 * j + 3 * i) % 16) / 16.0;
            drawPulsationRing(painter, c, meanRadius + amplitude);
            drawScatterer(painter, {c, meanRadius + amplitude * std::sin(phase)});
        }
    }
    // A few electrons in the free space between the discs, each with a short wake.
    const std::vector<QPointF> electrons{{60, 69}, {148, 113}, {104, 157}, {148, 201}, {38, 157}};
    // Offsets from each electron back to where its wake begins, matched by index, so both lists
    // need the same length.
    const std::vector<QPointF> wakes{{-16, 9}, {10, -15}, {-14, -12}, {-17, -6}, {6, 16}};
    for (size_t i = 0; i < electrons.size(); ++i) {
        drawTrail(painter, {electrons[i] + wakes[i], electrons[i]}, 1.2);
        drawElectron(painter, electrons[i], 2.5);
    }
    painter.end();
    return image;
}

// Right logo: one electron's trajectory bouncing among a few discs in a box.
QImage drawTrajectoryLogo()
{
    QImage image(208, 234, QImage::Format_RGB888);
    QPainter painter;
    beginPainting(painter, image);
    drawPanel(painter, QRectF(image.rect()), 0);

    const QRectF box(16, 16, 176, 202);
    painter.setPen(QPen(QColor(150, 190, 255, 160), 1.5));
    painter.setBrush(QColor(255, 255, 255, 12));
    painter.drawRect(box);

    const std::vector<Disc> discs{
        {{60, 62}, 20}, {{148, 62}, 14}, {{104, 117}, 24}, {{60, 172}, 15}, {{148, 172}, 20}};
    // With y downwards this angle means left and slightly down, (-0.96, 0.28). From (104, 204) the
    // left wall is 92 away and the bottom 49, so the path first bounces at the bottom, near x =
    // 57. The curved discs magnify small changes, so another angle or disc can alter the whole
    // path.
    const double angle = -3.43;
    const std::vector<QPointF> path =
        traceTrajectory(box, discs, {104, 204}, {std::cos(angle), std::sin(angle)}, 9);
    // The discs go over the trail to hide the glow that spills onto them, and the electron comes
    // last because the path ends on a disc or wall.
    drawTrail(painter, path, 2.6);
    for (const Disc &disc : discs)
        drawScatterer(painter, disc);
    drawElectron(painter, path.back(), 3.5);
    painter.end();
    return image;
}

// The desktop icon: the trajectory picture on a rounded tile.
QImage drawApplicationIcon()
{
    QImage image = newIcon();
    QPainter painter;
    beginPainting(painter, image);
    const QRectF tile(8, 8, 240, 240);
    drawPanel(painter, tile, 44);

    const QRectF box(30, 30, 196, 196);
    const std::vector<Disc> discs{
        {{78, 78}, 22}, {{178, 78}, 22}, {{128, 128}, 26}, {{78, 178}, 22}, {{178, 178}, 22}};
    // The direction need not have unit length, as traceTrajectory scales it. The negative y sends
    // the path upwards.
    const std::vector<QPointF> path = traceTrajectory(box, discs, {40, 132}, {1.0, -0.55}, 11);
    drawTrail(painter, path, 3.5);
    for (const Disc &disc : discs)
        drawScatterer(painter, disc);
    drawElectron(painter, path.back(), 5.5);
    painter.end();
    return image;
}

// A neutral head-and-shoulders silhouette on a softly lit plain background.
QImage drawPortrait(QColor tint)
{
    QImage image(222, 326, QImage::Format_RGB888);
    QPainter painter;
    beginPainting(painter, image);

    QLinearGradient background(0, 0, 0, 326);
    background.setColorAt(0.0, tint.lighter(135));
    background.setColorAt(1.0, tint);
    painter.fillRect(image.rect(), background);
    QRadialGradient halo(111, 130, 130);
    // Beyond its radius of 130 the halo continues with its clear last colour, so filling the whole
    // image leaves the rest of the background as it is.
    halo.setColorAt(0.0, QColor(255, 255, 255, 110));
    halo.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.fillRect(image.rect(), halo);

    QPainterPath figure;
    figure.addEllipse(QPointF(111, 122), 50, 60);
    QPainterPath neck;
    // The neck and bust are symmetric about x = 111: matching points on the two sides add up to
    // 222, as 88 + 134 do. A change on one side needs its mirror image on the other.
    neck.moveTo(88, 160);
    neck.quadTo(92, 205, 66, 232);
    neck.lineTo(156, 232);
    neck.quadTo(130, 205, 134, 160);
    neck.closeSubpath();
    QPainterPath bust;
    bust.moveTo(2, 326);
    bust.cubicTo(2, 258, 40, 224, 111, 220);
    bust.cubicTo(182, 224, 220, 258, 220, 326);
    bust.closeSubpath();
    // The parts overlap, and joining them gives one outline that a single gradient fills without
    // seams.
    figure = figure.united(neck).united(bust).simplified();

    const QColor shade = tint.darker(190);
    QLinearGradient figureFill(0, 70, 0, 326);
    figureFill.setColorAt(0.0, shade.lighter(125));
    figureFill.setColorAt(1.0, shade.darker(130));
    painter.setPen(Qt::NoPen);
    painter.setBrush(figureFill);
    painter.drawPath(figure);

    painter.setPen(QPen(tint.darker(150), 2));
    painter.setBrush(Qt::NoBrush);
    // A pen of 2 centred 1 pixel inside the edge puts the whole frame within the image.
    painter.drawRect(QRectF(1, 1, 220, 324));
    painter.end();
    return image;
}


// The two points must differ, or the direction is undefined. The head grows with the pen: a width
// of 5 makes it 30 long and 24 wide. It is filled without a pen, so it stays solid when the shaft
// is dashed or dotted.
void drawArrow(QPainter &painter, QPointF from, QPointF to, const QPen &pen)
{
    painter.setPen(pen);
    painter.drawLine(from, to);
    const QPointF direction = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF side(-direction.y(), direction.x());
    const double length = 6 * pen.widthF();
    QPolygonF head;
    head << to << to - length * direction + 0.4 * length * side
         << to - length * direction - 0.4 * length * side;
    painter.setPen(Qt::NoPen);
    painter.setBrush(pen.color());
    painter.drawPolygon(head);
}

// Centres the text on the given point in the painter's current font, so set the font first.
void drawLabel(QPainter &painter, QPointF at, const QString &text, QColor colour)
{
    painter.setPen(colour);
    painter.drawText(QRectF(at - QPointF(60, 24), QSizeF(120, 48)), Qt::AlignCenter, text);
}

// The figure of the theory document: one grid cell, its pulsating disc and one scattering,
// with the normal, the mirror image of the velocity and the velocity after the push.
QImage drawCollisionFigure()
{
    QImage image(900, 640, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter;
    beginPainting(painter, image);
    QFont font(QStringLiteral("Liberation Serif"), 26);
    font.setItalic(true);
    painter.setFont(font);

    const QRectF cell(40, 40, 560, 560);
    painter.setPen(QPen(QColor(120, 140, 170), 3));
    painter.setBrush(QColor(245, 248, 252));
    painter.drawRect(cell);
    const QPointF c(360, 380);
    const QPen ringPen(QColor(200, 140, 60), 3, Qt::DashLine);
    painter.setPen(ringPen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(c, 150.0, 150.0);
    drawScatterer(painter, {c, 118});
    // drawScatterer has replaced the pen and brush, so both are set again. The inner ring comes
    // after the disc, which would cover it.
    painter.setPen(ringPen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(c, 50.0, 50.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(c, 5.0, 5.0);
    drawLabel(painter, c + QPointF(20, 24), QStringLiteral("c"), Qt::black);

    const double pi = std::acos(-1.0);
    // As y grows downwards, 1.25 pi points to the upper left, about (-0.71, -0.71), against the
    // incoming velocity (0.96, 0.29).
    const QPointF n(std::cos(1.25 * pi), std::sin(1.25 * pi));
    const QPointF hit = c + 130 * n;
    const QPointF v = QPointF(1.0, 0.3) / std::hypot(1.0, 0.3);
    // Gives about (-0.29, -0.96). The push then adds 0.45 along n and nothing sideways, which
    // makes (-0.61, -1.28): longer than before and turned towards the normal.
    const QPointF mirrored = v - 2 * QPointF::dotProduct(v, n) * n;
    const QPointF pushed = mirrored + 0.45 * n;
    const double arrow = 110;

    const QColor blue(60, 90, 200);
    painter.setPen(QPen(blue, 3, Qt::DashLine));
    painter.drawLine(hit - 200 * v, hit);
    // The arrow is 200 - 90 = 110 long, the scale of the other velocity arrows, so lengths can be
    // compared. It stops short of the contact point, where the dashed line goes on.
    drawArrow(painter, hit - 200 * v, hit - 90 * v, QPen(blue, 5));
    drawLabel(painter, hit - 150 * v + QPointF(-4, 36), QStringLiteral("v"), blue);

    drawArrow(painter, hit, hit + arrow * n, QPen(Qt::black, 4));
    drawLabel(painter, hit + (arrow + 22) * n + QPointF(-8, 4), QStringLiteral("n"), Qt::black);
    const QColor grey(120, 120, 120);
    drawArrow(painter, hit, hit + arrow * mirrored, QPen(grey, 3, Qt::DotLine));
    const QColor red(200, 40, 40);
    drawArrow(painter, hit, hit + arrow * pushed, QPen(red, 5));
    drawLabel(painter, hit + arrow * pushed + QPointF(-34, -4), QStringLiteral("v′"), red);
    const QColor green(40, 150, 40);
    // Joins the tips of the two outgoing velocities, so it shows their difference: 0.45 * 110,
    // about 50 pixels, parallel to n.
    drawArrow(painter, hit + arrow * mirrored, hit + arrow * pushed, QPen(green, 4));
    drawLabel(painter, hit + arrow * (mirrored + pushed) / 2 + QPointF(46, 8),
              QStringLiteral("wn"), green);

    font.setItalic(false);
    font.setPointSize(22);
    // The painter keeps its own copy of the font, so the changes take effect with this call.
    painter.setFont(font);
    painter.setPen(QPen(QColor(90, 90, 90), 2));
    const double legendX = 640;
    // The colours and line styles repeat those used in the drawing above and must be changed
    // together with them. The disc's entry takes the outer shade of drawScatterer.
    const struct { QColor colour; Qt::PenStyle style; const char *text; } legend[] = {
        {QColor(200, 140, 60), Qt::DashLine, "R₀ ± A"},
        {QColor(150, 60, 10), Qt::SolidLine, "R(t*)"},
        {QColor(120, 120, 120), Qt::DotLine, "зеркальное"},
        {QColor(200, 40, 40), Qt::SolidLine, "после удара"},
    };
    double y = 120;
    for (const auto &entry : legend) {
        painter.setPen(QPen(entry.colour, 4, entry.style));
        painter.drawLine(QPointF(legendX, y), QPointF(legendX + 60, y));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(legendX + 75, y + 9), QString::fromUtf8(entry.text));
        y += 60;
    }
    painter.end();
    return image;
}

} // namespace

// Returns 0 if all files were written, 1 if some save failed and 2 for a wrong argument count.
int main(int argc, char **argv)
{
    // Text can't be drawn without the application object. It also removes the options that Qt
    // itself knows from argc and argv, so the count is checked after this.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: generate_images <resources directory>\n";
        return 2;
    }
    const QDir resources(QString::fromLocal8Bit(argv[1]));
    // Creates missing parent directories too and accepts those that exist. If one can't be made,
    // the saves into it report the failure.
    resources.mkpath("img");
    resources.mkpath("icons");
    resources.mkpath("theory");
    const QString img = resources.filePath("img/");

    bool ok = save(drawPlayIcon(), img + "play.png", "PNG");
    // Unlike &&, this still evaluates the right side after a failure, so one bad file doesn't keep
    // the others from being drawn.
    ok &= save(drawStopIcon(), img + "stop.png", "PNG");
    ok &= save(drawGoBackIcon(), img + "go-back.png", "PNG");
    ok &= save(drawLatticeLogo(), img + "ruxa.bmp", "BMP");
    ok &= save(drawTrajectoryLogo(), img + "phys.bmp", "BMP");
    const QColor tints[] = {QColor(150, 175, 205), QColor(155, 190, 160), QColor(205, 180, 140),
                            QColor(180, 160, 200), QColor(140, 185, 190)};
    // The bound must match the number of tints; the file names count from 1.
    for (int i = 0; i < 5; ++i)
        ok &= save(drawPortrait(tints[i]), img + QString("author%1.png").arg(i + 1), "PNG");
    ok &= save(drawApplicationIcon(), resources.filePath("icons/lorentz-gas.png"), "PNG");
    ok &= save(drawCollisionFigure(), resources.filePath("theory/collision.png"), "PNG");
    return ok ? 0 : 1;
}
