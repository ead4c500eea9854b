#include "ScreenReadCost.h"

ScreenReadCost::ScreenReadCost(const QRect& area)
    : m_area(area)
{
}

qint64 ScreenReadCost::rectangle(const QRect& rect) const
{
    const qint64 pixels = qint64(rect.width()) * rect.height();
    return kPixelsPerRequest + (rect.width() >= m_area.width() ? pixels : pixels * kNarrowFactor);
}

qint64 ScreenReadCost::read(const QRegion& region) const
{
    qint64 cost = 0;
    for (const QRect& rect : region)
        cost += rectangle(rect);
    return cost;
}

qint64 ScreenReadCost::putTogether(const std::vector<QRect>& boxes, const QRegion& within) const
{
    qint64 cost = 0;
    for (const QRect& box : boxes) {
        const QRect part = within.intersected(box).boundingRect();
        if (!part.isEmpty())
            cost += rectangle(part);
    }
    return cost;
}

bool ScreenReadCost::asMuchAsWhole(const QRegion& region, const std::vector<QRect>& boxes) const
{
    const QRegion whole(m_area);
    return read(region) + putTogether(boxes, region) >= read(whole) + putTogether(boxes, whole);
}

QRegion ScreenReadCost::inCheaperRows(const QRegion& region, const std::vector<QRect>& boxes) const
{
    QRegion cheaper;
    for (const QRect& rect : region) {
        const QRect rows(m_area.left(), rect.top(), m_area.width(), rect.height());
        const QRegion asRows(rows);
        const QRegion alone(rect);
        const bool rowsCheaper = rectangle(rows) + putTogether(boxes, asRows)
                                 < rectangle(rect) + putTogether(boxes, alone);
        cheaper += rowsCheaper ? asRows : alone;
    }
    return cheaper;
}
