#pragma once

#include "vokcapture_export.h"

#include <QRect>
#include <QRegion>

#include <vector>

// What it costs the X server to draw parts of the screen into a picture of an area, counted
// in the pixels of one read of the whole area. Measured on Xvfb at 1920x1080 and 3840x2160,
// each figure against one read of the whole root in the same run: a request costs about
// 2000 pixels beside its own (1080 rows read one request each: 1.9 to 2.0 reads; 1024
// squares of 16 pixels: 1.0); and a rectangle narrower than the area costs about twice its
// pixels, since its rows lie apart in memory where the rows of the whole width follow one
// another (the screen read as two columns: 1.9 to 2.0 reads; as 64 squares of 64 pixels:
// 0.32; one window's 256x135: 0.04 beside the round trip). The excluded windows' areas are
// put together from the pixmaps of the windows beneath, at the cost of as narrow a read.
class VOKCAPTURE_AUTOTEST_EXPORT ScreenReadCost
{
public:
    static constexpr qint64 kPixelsPerRequest = 2000;
    static constexpr qint64 kNarrowFactor = 2;

    explicit ScreenReadCost(const QRect& area);

    // Reading region, which lies within the area.
    qint64 read(const QRegion& region) const;
    // Putting together the part of each box that lies within: one rectangle a box.
    qint64 putTogether(const std::vector<QRect>& boxes, const QRegion& within) const;
    // Whether reading region and putting together the boxes within it costs as much as
    // reading the whole area and putting every box together whole.
    bool asMuchAsWhole(const QRegion& region, const std::vector<QRect>& boxes) const;

private:
    qint64 rectangle(const QRect& rect) const;

    QRect m_area;
};
