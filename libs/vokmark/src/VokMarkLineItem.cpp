#include "VokMarkLineItem.h"

#include <QPainter>

namespace Vok {

VokMarkLineItem::VokMarkLineItem(QWidget* parent)
    : VokMarkItem(parent)
{
}

// One line between the two stored points.
void VokMarkLineItem::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setPen(pen());
    painter.drawLine(startPoint(), endPoint());
}

} // namespace Vok
