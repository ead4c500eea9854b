/*
 * Prices screen reads in pixels of the area: each rectangle costs one request plus its pixels, and
 * twice its pixels when narrower than the area. read sums a region's rectangles, and putTogether
 * prices each box's bounding part inside a region. asMuchAsWhole and inCheaperRows compare those
 * sums to choose a whole read or whole-width rows.
 */
#include "ScreenReadCost.h"

#include <algorithm>

ScreenReadCost::ScreenReadCost(const QRect& area)
    : m_area(area)
{
}

qint64 ScreenReadCost::rectangle(const QRect& rect) const
{
    const qint64 pixels = qint64(rect.width()) * rect.height();
    // At an area 1920 wide, a 1920x10 strip costs 2500+19200=21700, and a 960x20 block costs
    // 2500+2*19200=40900.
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
        // A box met by two separate parts of the region is priced as one rectangle spanning both.
        const QRect part = within.intersected(box).boundingRect();
        if (!part.isEmpty())
            cost += rectangle(part);
    }
    return cost;
}

qint64 ScreenReadCost::readWithin(const QRegion& region, const std::vector<QRect>& boxes) const
{
    return read(region) + putTogether(boxes, region);
}

bool ScreenReadCost::asMuchAsWhole(const QRegion& region, const std::vector<QRect>& boxes) const
{
    return readWithin(region, boxes) >= readWithin(QRegion(m_area), boxes);
}

QRegion ScreenReadCost::inCheaperRows(const QRegion& region, const std::vector<QRect>& boxes) const
{
    // Only a rectangle wider than a kNarrowFactor-th of the area can cost more than its rows,
    // which cost their pixels once; the region stays as it is when none does.
    auto rowsOf = [this](const QRect& rect) {
        return QRect(m_area.left(), rect.top(), m_area.width(), rect.height());
    };
    auto rowsCheaper = [&](const QRect& rect) {
        return rect.width() * kNarrowFactor > m_area.width()
               && rectangle(rowsOf(rect)) + putTogether(boxes, QRegion(rowsOf(rect)))
                      < rectangle(rect) + putTogether(boxes, QRegion(rect));
    };
    if (std::none_of(region.begin(), region.end(), rowsCheaper))
        return region;
    QRegion cheaper;
    for (const QRect& rect : region)
        cheaper += rowsCheaper(rect) ? rowsOf(rect) : rect;
    return cheaper;
}
