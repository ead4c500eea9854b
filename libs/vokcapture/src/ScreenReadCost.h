#pragma once

#include "vokcapture_export.h"

#include <QRect>
#include <QRegion>

#include <vector>

// What it costs the X server to draw parts of the screen into a picture of an area, counted
// in the pixels of one read of the whole area. Measured on Xvfb with the capture benchmark's
// reads of rectangles, each figure against one whole read in the same run, the round trip
// included: at 1920x1080, the rows read one request each 2.1 reads, 1024 squares of 16
// pixels 1.6, 256 of them 0.45, 64 squares of 64 pixels 0.42, the screen as two columns 1.7
// to 2.0; at 3840x2160, 1024 squares of 16 pixels 0.34, two columns of a quarter of the width
// 1.1. So a request costs about 2500 pixels beside its own, and a rectangle narrower than the
// area about twice its pixels, since its rows lie apart in memory where the rows of the whole
// width follow one another: a rectangle of 2400x540 at 3840x2160 0.34 to 0.41 reads, the
// rows it spans 0.27 to 0.29; one of 1200x270 0.11 to 0.14, its rows 0.14 to 0.16. The
// excluded windows' areas are put together from the pixmaps of the windows beneath, at the
// cost of as narrow a read.
class VOKCAPTURE_AUTOTEST_EXPORT ScreenReadCost
{
public:
    static constexpr qint64 kPixelsPerRequest = 2500;
    static constexpr qint64 kNarrowFactor = 2;

    explicit ScreenReadCost(const QRect& area);

    // Reading region, which lies within the area.
    qint64 read(const QRegion& region) const;
    // Putting together the part of each box that lies within: one rectangle a box.
    qint64 putTogether(const std::vector<QRect>& boxes, const QRegion& within) const;
    // Reading region and putting together the boxes within it.
    qint64 readWithin(const QRegion& region, const std::vector<QRect>& boxes) const;
    // Whether reading region and putting together the boxes within it costs as much as
    // reading the whole area and putting every box together whole.
    bool asMuchAsWhole(const QRegion& region, const std::vector<QRect>& boxes) const;
    // region with each of its rectangles that costs more to read, with the boxes' parts
    // within put together, than the rows of the area's width it spans replaced by those rows.
    QRegion inCheaperRows(const QRegion& region, const std::vector<QRect>& boxes) const;

    QRect area() const { return m_area; }

private:
    qint64 rectangle(const QRect& rect) const;

    QRect m_area;
};
