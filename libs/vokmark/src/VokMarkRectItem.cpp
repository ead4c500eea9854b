#include "VokMarkRectItem.h"

#include <QPainter>

namespace Vok {

VokMarkRectItem::VokMarkRectItem(QWidget* parent)
    : VokMarkItem(parent)
{
}

// The rectangle of the stored corners, its right and bottom edges one pixel in.
void VokMarkRectItem::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setPen(pen());
    painter.drawRect(QRectF(startPoint(), endPoint()).adjusted(0, 0, -1, -1));
}

} // namespace Vok
