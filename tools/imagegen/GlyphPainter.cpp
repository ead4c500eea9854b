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
            const double dx = side.x < 0 ? entry.width - x : (side.x > 0 ? x + 1 : 0);
            const double dy = side.y < 0 ? entry.height - y : (side.y > 0 ? y + 1 : 0);
            const double t = qMin(1.0, qSqrt(dx * dx + dy * dy) / reach);
            QColor c = ink;
            c.setAlphaF((1.0 - t) * (1.0 - t) * 0.5);
            image.setPixelColor(x, y, c);
        }
    }
}

void drawGear(QPainter& p, const QRectF& box, const QColor& ink)
{
    const QPointF c = box.center();
    const double outer = qMin(box.width(), box.height()) / 2.0;
    QPainterPath gear;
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
    p.fillPath(gear.united(ring).subtracted(hole), ink);
}

void drawSpinner(QPainter& p, const ImageEntry& entry, int frame)
{
    const QPointF c(entry.width / 2.0, entry.height / 2.0);
    const double radius = qMin(entry.width, entry.height) * 0.36;
    const double dot = qMin(entry.width, entry.height) * 0.09;
    for (int i = 0; i < entry.frames; ++i) {
        const double angle = 2.0 * M_PI * i / entry.frames;
        const int age = (frame - i + entry.frames) % entry.frames;
        QColor ink = colour(entry.ink);
        ink.setAlphaF(1.0 - 0.8 * age / entry.frames);
        p.setBrush(ink);
        p.drawEllipse(c + QPointF(qSin(angle), -qCos(angle)) * radius, dot, dot);
    }
}

} // namespace

QImage GlyphPainter::draw(const ImageEntry& entry, int frame)
{
    QImage image(entry.width, entry.height, QImage::Format_ARGB32);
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
        p.drawChord(
            QRectF(box.width() * 0.14, box.height() * 0.55, box.width() * 0.72, box.height() * 0.8),
            0, 180 * 16);
        break;
    case Glyph::Lock:
        p.setPen(QPen(ink, qMax(1.5, box.width() / 10)));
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
    default:
        p.end();
        drawShadow(image, entry);
        break;
    }
    return image;
}
