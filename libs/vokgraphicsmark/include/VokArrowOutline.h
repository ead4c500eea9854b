#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QtMath>

// The arrow outline shared by the annotation windows: a head 15 long reaching 7.5 to
// each side of the tip, and a shaft a third as wide narrowing to the start point.
// Offsets are truncated toward zero. Points: tip, H1, S1, start, S2, H2, tip.
class VokArrowOutline
{
public:
    static QPolygonF outline(const QPointF& from, const QPointF& to)
    {
        const double a = qAtan2(to.y() - from.y(), to.x() - from.x());
        const double c = qCos(a);
        const double s = qSin(a);
        const auto t = [](double v) { return double(int(v)); };
        const QPointF h1(to.x() - t(15 * c + 7.5 * s), to.y() + t(7.5 * c - 15 * s));
        const QPointF h2(to.x() + t(7.5 * s - 15 * c), to.y() - t(15 * s + 7.5 * c));
        const QPointF s1(to.x() + t(5 * s) - t(15 * c + 7.5 * s),
                         to.y() + t(7.5 * c - 15 * s) - t(5 * c));
        const QPointF s2(to.x() + t(7.5 * s - 15 * c - t(5 * s)),
                         to.y() + t(5 * c) - t(15 * s + 7.5 * c));
        return QPolygonF({to, h1, s1, from, s2, h2, to});
    }
};
