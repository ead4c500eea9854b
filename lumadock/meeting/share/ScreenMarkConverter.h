#pragma once

#include "VokPaasMarkInfo.h"

#include <QColor>
#include <QLine>
#include <QSize>

class QGraphicsItem;

// Turns canvas items into mark records and records into canvas items.
//
// A line is sent as shape 2 from its start to its end, a rectangle as shape 3 from its
// top left to its bottom right, an arrow (a polygon item) as shape 1 from its start
// (point 3) to its tip (point 0). Points are item coordinates truncated toward zero; the
// pen gives the colour (red * 1000000 + green * 1000 + blue), the line type (1 solid,
// 2 any other style) and the size; the resolution is the desktop's.
class ScreenMarkConverter
{
public:
    // A record with the shape, points, pen and resolution of item; only the resolution
    // for an item of another kind.
    static VokPaas::VokPaasMarkInfo fromItem(const QGraphicsItem& item, const QSize& desktop);
    // A new item for an added mark (arrow, line or rectangle), its points kept on the
    // desktop, its colour parts within 0-255 and its width within 1-20, drawn solid; null
    // for any other shape. The caller owns the item.
    static QGraphicsItem* toItem(const VokPaas::VokPaasMarkInfo& mark, const QSize& desktop);
    // The mark's left-up point (p1) and right-down point (p2), each kept on the desktop.
    static QLine points(const VokPaas::VokPaasMarkInfo& mark, const QSize& desktop);

    static int packedColor(const QColor& color);
    // Each part clamped to 0-255.
    static QColor color(int packed);
};
