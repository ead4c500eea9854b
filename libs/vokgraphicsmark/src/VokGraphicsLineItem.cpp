/*
 * Line painting: antialiasing is set on the painter before the standard line drawing, so slanted
 * strokes come out smooth.
 */
#include "VokGraphicsLineItem.h"

#include <QPainter>

VokGraphicsLineItem::VokGraphicsLineItem(QGraphicsItem* parent)
    : QGraphicsLineItem(parent)
{
}

void VokGraphicsLineItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                QWidget* widget)
{
    painter->setRenderHint(QPainter::Antialiasing);
    QGraphicsLineItem::paint(painter, option, widget);
}
