/*
 * Paints one frame of a generated picture into a transparent ARGB32 QImage, choosing the drawing
 * from the entry's glyph. draw draws the simple window glyphs itself in a centred square of 60 %
 * of the short side, and writes shadow pieces pixel by pixel. It sends every other glyph to
 * drawUnitGlyph or drawPlateGlyph depending on where it sits in the Glyph enum relative to Check,
 * so that enum order must be kept. Unit glyphs draw on a 100 x 100 grid set up by enterUnits, with
 * beginCut opening gaps in them; plate glyphs use ink and paper as two fills. The frame argument
 * drives Spinner, Blink, MicLevel and LevelRing.
 */
#include "GlyphPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

QColor colour(QRgb rgba)
{
    return QColor::fromRgba(rgba);
}

// Side of the window a shadow piece lies on: -1 left/top, 1 right/bottom, 0 none.
struct ShadowSide
{
    int x;
    int y;
};

// Any glyph not listed, ShadowBottomRight included, falls to the default {1, 1}.
ShadowSide shadowSide(Glyph glyph)
{
    switch (glyph) {
    case Glyph::ShadowLeft:
        return {-1, 0};
    case Glyph::ShadowRight:
        return {1, 0};
    case Glyph::ShadowTop:
        return {0, -1};
    case Glyph::ShadowBottom:
        return {0, 1};
    case Glyph::ShadowTopLeft:
        return {-1, -1};
    case Glyph::ShadowTopRight:
        return {1, -1};
    case Glyph::ShadowBottomLeft:
        return {-1, 1};
    default:
        return {1, 1};
    }
}

// Alpha falls off with the distance from the window side of the piece.
void drawShadow(QImage& image, const ImageEntry& entry)
{
    const ShadowSide side = shadowSide(entry.glyph);
    const QColor ink = colour(entry.ink);
    const double reach = qMax(entry.width, entry.height);
    for (int y = 0; y < entry.height; ++y) {
        for (int x = 0; x < entry.width; ++x) {
            // dx counts pixels away from the window edge. For a left piece, where the window lies
            // to the right, x = width - 1 gives 1 and x = 0 gives width; a piece with no
            // horizontal side uses 0.
            const double dx = side.x < 0 ? entry.width - x : (side.x > 0 ? x + 1 : 0);
            const double dy = side.y < 0 ? entry.height - y : (side.y > 0 ? y + 1 : 0);
            // Distance over the larger side, capped at 1. In a 20 x 20 left piece, x = 19 gives t
            // = 0.05 and alpha (0.95)^2 * 0.5, about 0.45, while x = 0 gives t = 1 and alpha 0.
            // Corner pieces use the diagonal, so their far corner (about 28 px) is already
            // clamped.
            const double t = qMin(1.0, qSqrt(dx * dx + dy * dy) / reach);
            QColor c = ink;
            // setAlphaF replaces the ink's own alpha, so only its RGB matters, and the alpha stays
            // below one half.
            c.setAlphaF((1.0 - t) * (1.0 - t) * 0.5);
            // Writing pixels directly needs the painter ended, which draw does before calling
            // this.
            image.setPixelColor(x, y, c);
        }
    }
}

void drawGear(QPainter& p, const QRectF& box, const QColor& ink)
{
    const QPointF c = box.center();
    const double outer = qMin(box.width(), box.height()) / 2.0;
    QPainterPath gear;
    // Eight teeth 45 degrees apart, each a bar reaching from the outer radius halfway in, rotated
    // about the centre and merged into one path.
    for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        tooth.addRect(QRectF(-outer * 0.18, -outer, outer * 0.36, outer * 0.5));
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(i * 45.0);
        gear = gear.united(t.map(tooth));
    }
    QPainterPath ring;
    ring.addEllipse(c, outer * 0.72, outer * 0.72);
    QPainterPath hole;
    hole.addEllipse(c, outer * 0.3, outer * 0.3);
    // Filling the union minus the hole as a single path keeps the hole transparent; draw has
    // turned the pen off, so only the fill shows.
    p.fillPath(gear.united(ring).subtracted(hole), ink);
}

void drawSpinner(QPainter& p, const ImageEntry& entry, int frame)
{
    const QPointF c(entry.width / 2.0, entry.height / 2.0);
    // The radius of 0.36 plus the dot radius of 0.09 reach 0.45 of the short side, so the dots
    // stay inside: at 32 px that is 11.5 + 2.9 px from the centre at 16.
    const double radius = qMin(entry.width, entry.height) * 0.36;
    const double dot = qMin(entry.width, entry.height) * 0.09;
    for (int i = 0; i < entry.frames; ++i) {
        // Dots go clockwise from twelve o'clock, because y points down and the offset is (sin,
        // -cos).
        const double angle = 2.0 * M_PI * i / entry.frames;
        // age counts the steps since dot i was brightest; adding frames keeps the left operand
        // positive for frame 0 to frames - 1. With 12 frames at frame 0, dot 0 has age 0 and alpha
        // 1, and dot 1 has age 11 and alpha 1 - 0.8 * 11 / 12, about 0.27.
        const int age = (frame - i + entry.frames) % entry.frames;
        QColor ink = colour(entry.ink);
        ink.setAlphaF(1.0 - 0.8 * age / entry.frames);
        p.setBrush(ink);
        p.drawEllipse(c + QPointF(qSin(angle), -qCos(angle)) * radius, dot, dot);
    }
}

QPen unitPen(const QColor& ink, double width)
{
    return QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

bool hasPlate(const ImageEntry& entry)
{
    // Only the alpha counts: a paper colour with alpha 0 means no plate, whatever its RGB.
    return qAlpha(entry.paper) != 0;
}

// Maps a 100 x 100 grid onto the centred square of the picture. With a plate the plate
// fills the square and the grid shrinks to its middle 70 %.
void enterUnits(QPainter& p, const ImageEntry& entry)
{
    const double side = qMin(entry.width, entry.height);
    p.translate((entry.width - side) / 2.0, (entry.height - side) / 2.0);
    if (hasPlate(entry)) {
        // The pen and the paper brush set here stay active afterwards, so each glyph case sets its
        // own before drawing.
        p.setPen(Qt::NoPen);
        p.setBrush(colour(entry.paper));
        p.drawEllipse(QRectF(0, 0, side, side));
        // A scale of 0.007 * side makes 100 units span 0.7 of the side, and the 0.15 offset
        // centres that span. For 19 px the plate is 19 px wide and the grid is 13.3 px, starting
        // 2.85 px in.
        p.translate(side * 0.15, side * 0.15);
        p.scale(side * 0.007, side * 0.007);
    } else {
        p.scale(side / 100.0, side / 100.0);
    }
}

// Paints over part of a glyph with the plate's colour, or clears it without a plate.
void beginCut(QPainter& p, const ImageEntry& entry)
{
    if (hasPlate(entry)) {
        p.setBrush(colour(entry.paper));
    } else {
        // Clear ignores the brush colour; black only makes the brush solid. Callers that draw more
        // afterwards must switch back to SourceOver.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setBrush(Qt::black);
    }
}

// A microphone; `fill` below 0 draws it solid, else its capsule is outlined and filled
// from the bottom by that share.
void drawMicrophone(QPainter& p, const QColor& ink, double fill)
{
    const QRectF capsule(34, 6, 32, 56);
    QPainterPath outline;
    outline.addRoundedRect(capsule, 16, 16);
    if (fill < 0) {
        p.fillPath(outline, ink);
    } else {
        p.save();
        p.setClipPath(outline);
        // The rectangle rises from the capsule bottom by fill of its height, clipped to the
        // rounded outline so its corners follow the capsule; fill 0.5 covers y 34 to 62.
        p.fillRect(QRectF(capsule.left(), capsule.bottom() - capsule.height() * fill,
                          capsule.width(), capsule.height() * fill),
                   ink);
        // restore removes the clip, without which the outline and the whole stand below would be
        // cut away.
        p.restore();
        p.setPen(unitPen(ink, 6));
        p.setBrush(Qt::NoBrush);
        // Inset by half the 6-unit pen so the stroke's outer edge meets the capsule bounds.
        p.drawRoundedRect(capsule.adjusted(3, 3, -3, -3), 13, 13);
    }
    p.setPen(unitPen(ink, 7));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree. Starting at 180 (nine o'clock) and sweeping 180
    // counter-clockwise draws the lower half, a cradle whose bottom at y 76 is where the stand
    // begins.
    p.drawArc(QRectF(20, 26, 60, 50), 180 * 16, 180 * 16);
    p.drawLine(QPointF(50, 76), QPointF(50, 88));
    p.drawLine(QPointF(34, 90), QPointF(66, 90));
}

void drawScreen(QPainter& p, const QColor& ink)
{
    p.setPen(unitPen(ink, 8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(8, 14, 84, 58), 6, 6);
    p.drawLine(QPointF(50, 72), QPointF(50, 84));
    p.drawLine(QPointF(30, 88), QPointF(70, 88));
}

void drawChevronDown(QPainter& p, const QColor& ink)
{
    p.setPen(unitPen(ink, 10));
    // A V pointing down whose tip is at (50, 62), near the grid centre, so the rotations for the
    // other chevrons keep it in place.
    p.drawPolyline(QPolygonF({{24, 36}, {50, 62}, {76, 36}}));
}

// Head and shoulders in a box.
QPainterPath personPath(const QRectF& box)
{
    QPainterPath person;
    // The head sits at 0.38 of the height. The shoulder ellipse starts at 0.62 and is 0.6 tall, so
    // it runs past the box to 1.22 and needs a clip or the image edge to end it.
    person.addEllipse(QPointF(box.center().x(), box.top() + box.height() * 0.38),
                      box.width() * 0.17, box.height() * 0.18);
    person.addEllipse(QRectF(box.left() + box.width() * 0.18, box.top() + box.height() * 0.62,
                             box.width() * 0.64, box.height() * 0.6));
    return person;
}

// Icons on the 100-unit grid, each in the ink colour.
void drawUnitGlyph(QPainter& p, const ImageEntry& entry, int step)
{
    const QColor ink = colour(entry.ink);
    // Everything below is in grid units. The transform is never restored, because nothing is drawn
    // after the glyph.
    enterUnits(p, entry);
    switch (entry.glyph) {
    case Glyph::Microphone:
        drawMicrophone(p, ink, -1);
        break;
    case Glyph::MicMuted: {
        drawMicrophone(p, ink, -1);
        const QLineF slash(QPointF(18, 12), QPointF(82, 88));
        // With a plate, the 18-unit stroke is paper and covers the microphone around the slash;
        // without one, it clears it. The 7-unit ink slash then sits in a gap of 5.5 units on each
        // side.
        beginCut(p, entry);
        p.setPen(unitPen(p.brush().color(), 18));
        p.drawLine(slash);
        // Needed after a cut without a plate, otherwise the ink slash would be cleared too.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(unitPen(ink, 7));
        p.drawLine(slash);
        break;
    }
    case Glyph::MicMissing:
        drawMicrophone(p, ink, -1);
        p.setPen(unitPen(ink, 7));
        // A small cross in the upper right, clear of the capsule, which ends at x 66.
        p.drawLine(QPointF(72, 8), QPointF(92, 28));
        p.drawLine(QPointF(92, 8), QPointF(72, 28));
        break;
    case Glyph::MicLevel:
        // step is the frame value given to draw, and qMax avoids dividing by zero when frames is
        // 0. Frames 4 with step 2 fills half the capsule; step 4 fills all of it.
        drawMicrophone(p, ink, double(step) / qMax(1, entry.frames));
        break;
    case Glyph::Clock:
        p.setPen(unitPen(ink, 8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(10, 10, 80, 80));
        p.drawPolyline(QPolygonF({{50, 26}, {50, 50}, {68, 50}}));
        break;
    case Glyph::Screen:
        drawScreen(p, ink);
        break;
    case Glyph::Mobile:
        p.setPen(unitPen(ink, 7));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(26, 4, 48, 92), 8, 8);
        p.drawLine(QPointF(42, 82), QPointF(58, 82));
        break;
    case Glyph::Envelope:
        p.setPen(unitPen(ink, 7));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(8, 20, 84, 60));
        p.drawPolyline(QPolygonF({{8, 20}, {50, 54}, {92, 20}}));
        break;
    case Glyph::Message:
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(6, 10, 88, 62), 14, 14);
        p.drawPolygon(QPolygonF({{24, 68}, {20, 92}, {46, 70}}));
        // The three dots are cut out of the bubble, so the plate or transparency shows through
        // them.
        beginCut(p, entry);
        for (int x : {30, 50, 70})
            p.drawEllipse(QPointF(x, 41), 6, 6);
        break;
    case Glyph::Home:
        p.setPen(unitPen(ink, 8));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({{8, 50}, {50, 12}, {92, 50}}));
        p.drawPolyline(QPolygonF({{20, 42}, {20, 88}, {80, 88}, {80, 42}}));
        p.fillRect(QRectF(42, 60, 16, 28), ink);
        break;
    case Glyph::Speaker:
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({{10, 36}, {30, 36}, {56, 14}, {56, 86}, {30, 64}, {10, 64}}));
        p.setPen(unitPen(ink, 7));
        p.setBrush(Qt::NoBrush);
        // Both waves span -60 to 60 degrees around three o'clock, to the right of the cone.
        p.drawArc(QRectF(42, 34, 28, 32), -60 * 16, 120 * 16);
        p.drawArc(QRectF(30, 18, 56, 64), -60 * 16, 120 * 16);
        break;
    case Glyph::Info:
        p.setPen(unitPen(ink, 8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(8, 8, 84, 84));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QPointF(50, 30), 6, 6);
        p.drawRect(QRectF(44, 42, 12, 34));
        break;
    case Glyph::Plus:
        p.setPen(unitPen(ink, 9));
        p.drawLine(QPointF(50, 22), QPointF(50, 78));
        p.drawLine(QPointF(22, 50), QPointF(78, 50));
        break;
    case Glyph::Pen:
        // Turning 45 degrees clockwise about the grid centre tilts the vertical body so that its
        // tip points down and to the left.
        p.translate(50, 50);
        p.rotate(45);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRect(QRectF(-9, -44, 18, 60));
        p.drawPolygon(QPolygonF({{-9, 22}, {9, 22}, {0, 42}}));
        break;
    case Glyph::People: {
        // The front person goes last. Its outline, 10 units wide in the cut colour, opens a gap in
        // the back person where they overlap, and its fill then covers the inner half of that
        // stroke.
        const QPainterPath front = personPath(QRectF(4, 14, 62, 82));
        p.fillPath(personPath(QRectF(40, 6, 56, 74)), ink);
        beginCut(p, entry);
        p.setPen(unitPen(p.brush().color(), 10));
        p.drawPath(front);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.fillPath(front, ink);
        break;
    }
    case Glyph::PersonPlus:
        p.fillPath(personPath(QRectF(0, 12, 72, 84)), ink);
        p.setPen(unitPen(ink, 8));
        p.drawLine(QPointF(82, 14), QPointF(82, 46));
        p.drawLine(QPointF(66, 30), QPointF(98, 30));
        break;
    case Glyph::Screenshot:
        p.setPen(unitPen(ink, 8));
        p.drawPolyline(QPolygonF({{24, 8}, {24, 76}, {92, 76}}));
        p.drawPolyline(QPolygonF({{8, 24}, {76, 24}, {76, 92}}));
        break;
    case Glyph::Power:
        p.setPen(unitPen(ink, 8));
        // Starting at 60 degrees and sweeping 300 clockwise leaves a 60-degree gap at twelve
        // o'clock for the stem.
        p.drawArc(QRectF(14, 16, 72, 72), 60 * 16, -300 * 16);
        p.drawLine(QPointF(50, 8), QPointF(50, 48));
        break;
    case Glyph::Exit:
        p.setPen(unitPen(ink, 8));
        p.drawPolyline(QPolygonF({{58, 28}, {58, 10}, {10, 10}, {10, 90}, {58, 90}, {58, 72}}));
        p.drawLine(QPointF(36, 50), QPointF(90, 50));
        p.drawPolyline(QPolygonF({{74, 34}, {90, 50}, {74, 66}}));
        break;
    case Glyph::Pause:
        p.fillRect(QRectF(26, 18, 16, 64), ink);
        p.fillRect(QRectF(58, 18, 16, 64), ink);
        break;
    case Glyph::Play:
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({{30, 16}, {84, 50}, {30, 84}}));
        break;
    case Glyph::Shrink:
        p.setPen(unitPen(ink, 8));
        p.drawPolyline(QPolygonF({{8, 36}, {36, 36}, {36, 8}}));
        p.drawPolyline(QPolygonF({{64, 8}, {64, 36}, {92, 36}}));
        p.drawPolyline(QPolygonF({{8, 64}, {36, 64}, {36, 92}}));
        p.drawPolyline(QPolygonF({{92, 64}, {64, 64}, {64, 92}}));
        break;
    case Glyph::Stop:
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(20, 20, 60, 60), 8, 8);
        break;
    case Glyph::Pointer:
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(
            QPolygonF({{24, 6}, {24, 80}, {42, 64}, {54, 92}, {66, 87}, {54, 60}, {78, 60}}));
        break;
    case Glyph::Arrow:
        p.setPen(unitPen(ink, 8));
        p.drawLine(QPointF(14, 86), QPointF(72, 28));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({{88, 12}, {50, 22}, {78, 50}}));
        break;
    case Glyph::Rectangle:
        p.setPen(unitPen(ink, 8));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(10, 24, 80, 52));
        break;
    case Glyph::Line:
        p.setPen(unitPen(ink, 8));
        p.drawLine(QPointF(12, 88), QPointF(88, 12));
        break;
    default: {
        // Chevrons: the downward one turned about the centre.
        const int turn = entry.glyph == Glyph::ChevronUp      ? 180
                         : entry.glyph == Glyph::ChevronLeft  ? 90
                         : entry.glyph == Glyph::ChevronRight ? -90
                                                              : 0;
        p.translate(50, 50);
        // Positive angles turn clockwise on screen, so 90 points the chevron left, -90 right and
        // 180 up; ChevronDown keeps 0.
        p.rotate(turn);
        p.translate(-50, -50);
        drawChevronDown(p, ink);
        break;
    }
    }
}

// Draws a unit glyph into a sub-square of the picture.
void drawInSquare(QPainter& p, const QRectF& square, void (*glyph)(QPainter&, const QColor&),
                  const QColor& ink)
{
    p.save();
    p.translate(square.topLeft());
    // The glyph function sees the square as a 100 x 100 grid; save and restore keep this transform
    // out of the caller's later drawing.
    p.scale(square.width() / 100.0, square.height() / 100.0);
    glyph(p, ink);
    p.restore();
}

void drawEye(QPainter& p, const QColor& ink)
{
    QPainterPath eye(QPointF(6, 50));
    eye.quadTo(QPointF(50, 4), QPointF(94, 50));
    eye.quadTo(QPointF(50, 96), QPointF(6, 50));
    p.setPen(unitPen(ink, 7));
    p.setBrush(Qt::NoBrush);
    p.drawPath(eye);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QPointF(50, 50), 14, 14);
}

void drawProjectUp(QPainter& p, const QColor& ink)
{
    p.setPen(unitPen(ink, 7));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(8, 10, 84, 58), 6, 6);
    p.drawLine(QPointF(50, 56), QPointF(50, 24));
    p.drawPolyline(QPolygonF({{36, 38}, {50, 24}, {64, 38}}));
    p.drawLine(QPointF(50, 68), QPointF(50, 82));
    p.drawLine(QPointF(30, 88), QPointF(70, 88));
}

void drawMicrophoneSolid(QPainter& p, const QColor& ink)
{
    drawMicrophone(p, ink, -1);
}

QRectF centredSquare(const QRectF& box, double share)
{
    const double side = qMin(box.width(), box.height()) * share;
    // Largest centred square of the box, scaled by share: a 106 x 100 box with 0.96 gives a 96 px
    // square at x 5, y 2.
    return QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
}

// Glyphs that use their two colours in their own way.
void drawPlateGlyph(QPainter& p, const ImageEntry& entry, int frame)
{
    const QColor ink = colour(entry.ink);
    const QColor paper = colour(entry.paper);
    const QRectF box(0, 0, entry.width, entry.height);
    const double w = entry.width;
    const double h = entry.height;
    // With the pen off, only cases that set a pen get a rim or stroke.
    p.setPen(Qt::NoPen);
    switch (entry.glyph) {
    case Glyph::Check: {
        const QRectF square = centredSquare(box, 1.0);
        p.setBrush(ink);
        p.drawEllipse(square);
        p.translate(square.topLeft());
        // From here the tick is drawn on the 100-unit grid of the ink disc.
        p.scale(square.width() / 100.0, square.height() / 100.0);
        p.setPen(unitPen(paper, 10));
        p.drawPolyline(QPolygonF({{26, 52}, {43, 68}, {75, 34}}));
        break;
    }
    case Glyph::WatchButton:
    case Glyph::ProjectButton: {
        const QRectF plate = centredSquare(box, 0.96);
        p.setBrush(ink);
        p.drawEllipse(plate);
        // The paper icon takes 52 % of the short side, centred on the 96 % plate.
        drawInSquare(p, centredSquare(box, 0.52),
                     entry.glyph == Glyph::WatchButton ? drawEye : drawProjectUp, paper);
        break;
    }
    case Glyph::Logo: {
        const QRectF square = centredSquare(box, 1.0);
        p.setBrush(ink);
        p.drawRoundedRect(square, square.width() * 0.22, square.width() * 0.22);
        drawInSquare(p, centredSquare(box, 0.7), drawScreen, paper);
        break;
    }
    case Glyph::Ball: {
        // The ball is a circle the width of the picture less a 3 px margin on each side, placed at
        // the top: a 70 x 88 picture gets a 64 px ball and leaves the bottom 21 px empty.
        const double side = w - 6;
        const QRectF ball(3, 3, side, side);
        p.setPen(QPen(paper, 2));
        p.setBrush(ink);
        p.drawEllipse(ball);
        drawInSquare(p, centredSquare(ball, 0.55), drawScreen, paper);
        break;
    }
    case Glyph::Projector:
        p.setBrush(ink);
        // Sizes are shares of the width and height rather than of a square, so the body stretches
        // with the picture.
        p.drawRoundedRect(QRectF(w * 0.16, h * 0.23, w * 0.68, h * 0.7), h * 0.12, h * 0.12);
        p.setBrush(paper);
        p.drawEllipse(QPointF(w * 0.37, h * 0.58), h * 0.24, h * 0.24);
        p.setBrush(ink);
        p.drawEllipse(QPointF(w * 0.37, h * 0.58), h * 0.13, h * 0.13);
        p.setPen(QPen(paper, h * 0.04, Qt::SolidLine, Qt::RoundCap));
        for (double y : {0.45, 0.58, 0.71})
            p.drawLine(QPointF(w * 0.6, h * y), QPointF(w * 0.78, h * y));
        break;
    case Glyph::Blink:
        // Even frames show ink and odd frames paper, so a two-frame animation alternates between
        // them.
        p.fillRect(box, frame % 2 == 0 ? ink : paper);
        break;
    case Glyph::PersonPlate: {
        QPainterPath plate;
        plate.addEllipse(box);
        // The clip to the circle trims the shoulders, which personPath extends below the box.
        p.setClipPath(plate);
        p.fillPath(plate, paper);
        p.fillPath(personPath(box), ink);
        break;
    }
    case Glyph::Avatar:
        // No clip here, so the image edge cuts the shoulders off square.
        p.fillRect(box, ink);
        p.fillPath(personPath(box), paper);
        break;
    case Glyph::Ring: {
        // The pen is at least 2 px, otherwise 1/21 of the width: 110 px gives about 5.2. The
        // ellipse is inset by half the pen so the whole stroke stays inside.
        const double pen = qMax(2.0, w / 21);
        p.setPen(QPen(ink, pen));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(box.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
        break;
    }
    case Glyph::LevelRing: {
        const double pen = w / 16;
        const QRectF track = box.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
        p.setPen(QPen(paper, pen));
        p.drawEllipse(track);
        p.setPen(QPen(ink, pen, Qt::SolidLine, Qt::FlatCap));
        // Starts at twelve o'clock and runs clockwise, since the span is negative. The span is
        // integer arithmetic in sixteenths of a degree: frame 1 of 7 gives -5760 / 7 = -822, about
        // 51 degrees, and frame 7 gives a full circle.
        p.drawArc(track, 90 * 16, -360 * 16 * frame / qMax(1, entry.frames));
        // a microphone badge in the lower right corner
        const QRectF badge(w * 0.74, h * 0.74, w * 0.26, h * 0.26);
        p.setPen(Qt::NoPen);
        // The white disc covers the part of the ring that passes under the badge before the
        // microphone is drawn.
        p.setBrush(Qt::white);
        p.drawEllipse(badge);
        drawInSquare(p, centredSquare(badge, 0.7), drawMicrophoneSolid, ink);
        break;
    }
    case Glyph::Mould:
        p.fillRect(box, ink);
        // The whole picture is first filled with ink; Clear then empties the inscribed circle,
        // leaving ink only in the corners.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setBrush(Qt::black);
        p.drawEllipse(box);
        break;
    case Glyph::Pill:
        p.setBrush(ink);
        // A radius of half the height gives semicircular ends.
        p.drawRoundedRect(box, h / 2, h / 2);
        break;
    default: { // Bubble
        QPainterPath bubble;
        // Half-pixel offsets put the 1 px rim on pixel centres. The bubble starts 8.5 px in to
        // leave room for the pointer.
        bubble.addRoundedRect(QRectF(8.5, 0.5, w - 9, h - 1), 4, 4);
        QPainterPath pointer;
        pointer.addPolygon(QPolygonF({{0.5, h / 2}, {9, h / 2 - 6}, {9, h / 2 + 6}}));
        pointer.closeSubpath();
        p.setPen(QPen(paper, 1));
        p.setBrush(ink);
        // Uniting the paths lets the rim trace one outline, with no line between the pointer and
        // the bubble.
        p.drawPath(bubble.united(pointer));
        break;
    }
    }
}
} // namespace

QImage GlyphPainter::draw(const ImageEntry& entry, int frame)
{
    QImage image(entry.width, entry.height, QImage::Format_ARGB32);
    // The fill makes every pixel transparent before painting, since a new QImage's pixel data is
    // not initialised.
    image.fill(Qt::transparent);
    const QColor ink = colour(entry.ink);
    const QRectF box(0, 0, entry.width, entry.height);
    // Glyphs are drawn in a centred square so tall buttons keep round shapes.
    const double side = qMin(entry.width, entry.height) * 0.6;
    const QRectF square(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    switch (entry.glyph) {
    case Glyph::Gradient: {
        QLinearGradient g(box.topLeft(), box.bottomLeft());
        g.setColorAt(0, ink);
        g.setColorAt(1, colour(entry.paper));
        p.fillRect(box, g);
        break;
    }
    case Glyph::Panel:
        p.setPen(QPen(colour(entry.paper), 1));
        p.setBrush(ink);
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        break;
    case Glyph::Close:
        // The stroke width is a seventh of the square, at least 1.5 px: 28 x 41 gives side 16.8
        // and a width of 2.4.
        p.setPen(QPen(ink, qMax(1.5, side / 7), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(square.topLeft(), square.bottomRight());
        p.drawLine(square.topRight(), square.bottomLeft());
        break;
    case Glyph::Minimise:
        p.setPen(QPen(ink, qMax(1.5, side / 7), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(square.left(), box.center().y()),
                   QPointF(square.right(), box.center().y()));
        break;
    case Glyph::Setting:
        drawGear(p, square, ink);
        break;
    case Glyph::Person:
        p.setBrush(ink);
        p.drawEllipse(QRectF(box.width() * 0.32, box.height() * 0.1, box.width() * 0.36,
                             box.height() * 0.38));
        // The chord keeps the top half of an ellipse that starts at 0.55 of the height, giving
        // flat-bottomed shoulders under the head.
        p.drawChord(
            QRectF(box.width() * 0.14, box.height() * 0.55, box.width() * 0.72, box.height() * 0.8),
            0, 180 * 16);
        break;
    case Glyph::Lock:
        p.setPen(QPen(ink, qMax(1.5, box.width() / 10)));
        // The shackle is the upper half of an ellipse whose lower part is covered by the body,
        // which starts at 0.42 of the height.
        p.drawArc(
            QRectF(box.width() * 0.3, box.height() * 0.1, box.width() * 0.4, box.height() * 0.5), 0,
            180 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(
            QRectF(box.width() * 0.2, box.height() * 0.42, box.width() * 0.6, box.height() * 0.48),
            2, 2);
        break;
    case Glyph::Eraser:
        // Turned 45 degrees counter-clockwise about the centre; the paper block lies before the
        // ink block along the tilted axis.
        p.translate(box.center());
        p.rotate(-45);
        p.setPen(QPen(ink.darker(150), 1));
        p.setBrush(colour(entry.paper));
        p.drawRect(QRectF(-side * 0.75, -side * 0.35, side * 0.7, side * 0.7));
        p.setBrush(ink);
        p.drawRect(QRectF(-side * 0.05, -side * 0.35, side * 0.8, side * 0.7));
        break;
    case Glyph::Spinner:
        drawSpinner(p, entry, frame);
        break;
    case Glyph::ShadowLeft:
    case Glyph::ShadowRight:
    case Glyph::ShadowTop:
    case Glyph::ShadowBottom:
    case Glyph::ShadowTopLeft:
    case Glyph::ShadowTopRight:
    case Glyph::ShadowBottomLeft:
    case Glyph::ShadowBottomRight:
        // The painter must end before drawShadow writes pixels straight into the image.
        p.end();
        drawShadow(image, entry);
        break;
    default:
        // Relies on the enum order: every glyph after Spinner and before Check is a unit glyph,
        // and every glyph from Check on is a plate glyph.
        if (entry.glyph < Glyph::Check)
            drawUnitGlyph(p, entry, frame);
        else
            drawPlateGlyph(p, entry, frame);
        break;
    }
    return image;
}
