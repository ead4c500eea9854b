/*
 * Converts between canvas items and mark records in both directions. fromItem reads a line,
 * rectangle or polygon item's two points and pen into a record stamped with the desktop size.
 * toItem clamps a record's points to the desktop through points() and builds a new item of the
 * matching kind. Colours travel as one packed decimal integer, built by packedColor and split
 * again by color.
 */
#include "ScreenMarkConverter.h"

#include "VokGraphicsArrowItem.h"
#include "VokGraphicsLineItem.h"
#include "VokGraphicsMark.h"

#include <QGraphicsRectItem>
#include <QPen>

#include <algorithm>

namespace {

using Mark = VokPaas::VokPaasMarkInfo;

void setPoints(Mark& mark, const QPointF& leftUp, const QPointF& rightDown)
{
    mark.setLeftuppoints_x(int(leftUp.x()));
    mark.setLeftuppoints_y(int(leftUp.y()));
    mark.setRightdownpoint_x(int(rightDown.x()));
    mark.setRightdownpoint_y(int(rightDown.y()));
}

// Dashed, dotted and every other non-solid style become the one other line type; the pen width is
// sent unchanged as the size.
void setPen(Mark& mark, const QPen& pen)
{
    mark.setLablecolor(ScreenMarkConverter::packedColor(pen.color()));
    mark.setlinetype(pen.style() == Qt::SolidLine ? Mark::eMarkLineType_Solid
                                                  : Mark::eMarkLineType_Other);
    mark.setLablesize(pen.width());
}

} // namespace

int ScreenMarkConverter::packedColor(const QColor& color)
{
    // Each channel gets its own three decimal digits: red 10, green 200, blue 35 packs to
    // 10200035.
    return color.red() * 1000000 + color.green() * 1000 + color.blue();
}

QColor ScreenMarkConverter::color(int packed)
{
    // Division and remainder split the packed value again, and an out-of-range channel is clamped:
    // 300000000 gives red 255, with green and blue 0.
    const auto part = [](int value) { return std::clamp(value, 0, 255); };
    return QColor(part(packed / 1000000), part(packed % 1000000 / 1000), part(packed % 1000));
}

Mark ScreenMarkConverter::fromItem(const QGraphicsItem& item, const QSize& desktop)
{
    Mark mark;
    mark.setMarkNum(0);
    // The item kinds are tried in order; an item matching none of them leaves the shape, points
    // and pen at the record's defaults.
    if (const auto* line = qgraphicsitem_cast<const QGraphicsLineItem*>(&item)) {
        mark.setlabletype(Mark::eMarkType_Line);
        setPoints(mark, line->line().p1(), line->line().p2());
        setPen(mark, line->pen());
    } else if (const auto* rect = qgraphicsitem_cast<const QGraphicsRectItem*>(&item)) {
        const QRectF r = rect->rect();
        mark.setlabletype(Mark::eMarkType_Rectangle);
        // A rectangle at (10, 20) sized 30 x 40 sends (10, 20) and (40, 60).
        setPoints(mark, r.topLeft(), QPointF(r.x() + r.width(), r.y() + r.height()));
        setPen(mark, rect->pen());
    } else if (const auto* arrow = qgraphicsitem_cast<const QGraphicsPolygonItem*>(&item)) {
        const QPolygonF polygon = arrow->polygon();
        mark.setlabletype(Mark::eMarkType_Arrow);
        // A polygon with three points or fewer sends no points, only its shape, pen and
        // resolution.
        if (polygon.size() > 3)
            setPoints(mark, polygon.at(3), polygon.at(0));
        setPen(mark, arrow->pen());
    }
    mark.setResolution_x(desktop.width());
    mark.setResolution_y(desktop.height());
    return mark;
}

QLine ScreenMarkConverter::points(const Mark& mark, const QSize& desktop)
{
    // On a 1920 x 1080 desktop, a received point (2000, -10) becomes (1920, 0).
    const auto onDesktop = [&desktop](int x, int y) {
        return QPoint(std::clamp(x, 0, desktop.width()), std::clamp(y, 0, desktop.height()));
    };
    return QLine(onDesktop(mark.leftupPoints_x(), mark.leftupPoints_y()),
                 onDesktop(mark.rightdownPoints_x(), mark.rightdownPoints_y()));
}

QGraphicsItem* ScreenMarkConverter::toItem(const Mark& mark, const QSize& desktop)
{
    const QLine bounded = points(mark, desktop);
    const QPoint leftUp = bounded.p1();
    const QPoint rightDown = bounded.p2();
    // The record's line type is not read here.
    const QPen pen(color(mark.lableColor()), std::clamp(mark.lableSize(), 1, 20), Qt::SolidLine);
    switch (mark.lableType()) {
    case Mark::eMarkType_Arrow: {
        auto* arrow = new VokGraphicsArrowItem;
        arrow->setPen(pen);
        arrow->setBrush(QBrush(pen.color(), Qt::SolidPattern));
        arrow->setPolygon(Vok::VokGraphicsMark::setPolygon(leftUp, rightDown));
        return arrow;
    }
    case Mark::eMarkType_Line: {
        auto* line = new VokGraphicsLineItem;
        line->setPen(pen);
        line->setLine(QLineF(leftUp, rightDown));
        return line;
    }
    case Mark::eMarkType_Rectangle: {
        auto* rect = new QGraphicsRectItem(leftUp.x(), leftUp.y(), rightDown.x() - leftUp.x(),
                                           rightDown.y() - leftUp.y());
        rect->setPen(pen);
        return rect;
    }
    default:
        return nullptr;
    }
}
