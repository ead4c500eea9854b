/*
 * Arrow painting: antialiasing is set on the painter, then the standard polygon drawing fills and
 * strokes the outline smoothly.
 */
#include "VokGraphicsArrowItem.h"

#include <QPainter>

VokGraphicsArrowItem::VokGraphicsArrowItem(QGraphicsItem* parent)
    : QGraphicsPolygonItem(parent)
{
}

void VokGraphicsArrowItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                 QWidget* widget)
{
    painter->setRenderHint(QPainter::Antialiasing);
    QGraphicsPolygonItem::paint(painter, option, widget);
}
