/*
 * Geometry for placing boxes along a circle: finds the circle through three points, meets it with
 * vertical and horizontal lines and with a box's edges, and finds where a box centred on the
 * circle also has a given corner on it. The edge crossings are built from the line queries. Range
 * checks go through a small tolerance, so points found with square roots still count as lying on
 * an edge.
 */
#include "VokArcCircle.h"

#include <QtMath>

namespace {

// Lets a point that rounding puts just outside a range, such as a crossing computed on a box edge,
// still count as inside.
constexpr double kEpsilon = 1e-9;

bool within(double value, double low, double high)
{
    return value >= low - kEpsilon && value <= high + kEpsilon;
}

bool inside(const QRectF& area, const QPointF& p)
{
    return within(p.x(), area.left(), area.right()) && within(p.y(), area.top(), area.bottom());
}

} // namespace

VokArcCircle::VokArcCircle(const QPointF& centre, double radius)
    : m_centre(centre)
    , m_radius(radius)
{
}

std::optional<VokArcCircle> VokArcCircle::through(const QPointF& a, const QPointF& b,
                                                  const QPointF& c)
{
    // d is twice the signed area of triangle abc and is zero when the points are on one line.
    // Example: a=(0,0), b=(2,0), c=(0,2) give d=8, centre (1,1) and radius sqrt(2).
    const double d =
        2.0 * (a.x() * (b.y() - c.y()) + b.x() * (c.y() - a.y()) + c.x() * (a.y() - b.y()));
    if (qAbs(d) < kEpsilon)
        return std::nullopt;
    const double a2 = a.x() * a.x() + a.y() * a.y();
    const double b2 = b.x() * b.x() + b.y() * b.y();
    const double c2 = c.x() * c.x() + c.y() * c.y();
    const QPointF centre((a2 * (b.y() - c.y()) + b2 * (c.y() - a.y()) + c2 * (a.y() - b.y())) / d,
                         (a2 * (c.x() - b.x()) + b2 * (a.x() - c.x()) + c2 * (b.x() - a.x())) / d);
    return VokArcCircle(centre, qSqrt(QPointF::dotProduct(a - centre, a - centre)));
}

QPointF VokArcCircle::centre() const
{
    return m_centre;
}

double VokArcCircle::radius() const
{
    return m_radius;
}

QList<QPointF> VokArcCircle::atX(double x) const
{
    const double dx = x - m_centre.x();
    // Example: centre (0,0), radius 5 and x=3 give rest 16 and points (3,-4), (3,4); x=5 gives one
    // point and x=6 none.
    const double rest = m_radius * m_radius - dx * dx;
    if (rest < 0)
        return {};
    const double dy = qSqrt(rest);
    if (dy < kEpsilon)
        return {QPointF(x, m_centre.y())};
    return {QPointF(x, m_centre.y() - dy), QPointF(x, m_centre.y() + dy)};
}

QList<QPointF> VokArcCircle::atY(double y) const
{
    const double dy = y - m_centre.y();
    const double rest = m_radius * m_radius - dy * dy;
    if (rest < 0)
        return {};
    const double dx = qSqrt(rest);
    if (dx < kEpsilon)
        return {QPointF(m_centre.x(), y)};
    return {QPointF(m_centre.x() - dx, y), QPointF(m_centre.x() + dx, y)};
}

QList<QPointF> VokArcCircle::crossings(const QRectF& box) const
{
    QList<QPointF> candidates;
    // Top and bottom are tried before left and right. A corner met by two edges is found twice,
    // and the pass below keeps only the first copy.
    for (const QPointF& p : atY(box.top()) + atY(box.bottom())) {
        if (within(p.x(), box.left(), box.right()))
            candidates << p;
    }
    for (const QPointF& p : atX(box.left()) + atX(box.right())) {
        if (within(p.y(), box.top(), box.bottom()))
            candidates << p;
    }
    QList<QPointF> result;
    for (const QPointF& p : candidates) {
        bool seen = false;
        for (const QPointF& q : result)
            seen = seen || (qAbs(p.x() - q.x()) < 1e-6 && qAbs(p.y() - q.y()) < 1e-6);
        if (!seen)
            result << p;
    }
    return result;
}

std::optional<QPointF> VokArcCircle::cornerPoint(const QPointF& offset, const QRectF& quarter) const
{
    // P - centre = u with |u| = r and |u - offset| = r, so u . offset = |offset|^2 / 2.
    const double length = qSqrt(QPointF::dotProduct(offset, offset));
    // A zero offset has no direction, and an offset longer than the diameter has no solution.
    if (length < kEpsilon)
        return std::nullopt;
    const double along = length / 2.0;
    const double rest = m_radius * m_radius - along * along;
    if (rest < 0)
        return std::nullopt;
    const QPointF unit = offset / length;
    const QPointF normal(-unit.y(), unit.x());
    const QPointF base = m_centre + unit * along;
    const double side = qSqrt(rest);
    // Both solutions lie on the line through base perpendicular to the offset. For radius 5 and
    // offset (6,0) they are centre+(3,4) and centre+(3,-4); the first inside the quarter wins.
    for (const QPointF& p : {base + normal * side, base - normal * side}) {
        if (inside(quarter, p))
            return p;
    }
    return std::nullopt;
}
