#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

// The circle an arc list is laid out on, with the intersections its layout needs.
class VokArcCircle
{
public:
    VokArcCircle() = default;
    VokArcCircle(const QPointF& centre, double radius);

    // The circle through three points; none when they lie on one line.
    static std::optional<VokArcCircle> through(const QPointF& a, const QPointF& b,
                                               const QPointF& c);

    QPointF centre() const;
    double radius() const;

    // Intersections with the vertical line x (upper one first) and with the
    // horizontal line y (left one first).
    QList<QPointF> atX(double x) const;
    QList<QPointF> atY(double y) const;
    // Points where the circle meets the edges of the box, each once.
    QList<QPointF> crossings(const QRectF& box) const;
    // The point P of the circle, inside the quarter, such that P - offset lies on
    // the circle too: the corner (at that offset) of a box centred on the circle
    // that has the corner on the circle as well.
    std::optional<QPointF> cornerPoint(const QPointF& offset, const QRectF& quarter) const;

private:
    QPointF m_centre;
    double m_radius = 1e-6;
};
