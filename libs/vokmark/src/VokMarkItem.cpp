/*
 * Base widget for a mark: holds a start point, an end point and a pen (red by default), and
 * repaints itself whenever the points or the pen change.
 */
#include "VokMarkItem.h"

namespace Vok {

VokMarkItem::VokMarkItem(QWidget* parent)
    : QWidget(parent)
    , m_pen(Qt::red)
{
}

void VokMarkItem::setPoints(const QPoint& start, const QPoint& end)
{
    m_start = start;
    m_end = end;
    update();
}

QPoint VokMarkItem::startPoint() const
{
    return m_start;
}

QPoint VokMarkItem::endPoint() const
{
    return m_end;
}

void VokMarkItem::setPen(const QPen& pen)
{
    m_pen = pen;
    update();
}

QPen VokMarkItem::pen() const
{
    return m_pen;
}

} // namespace Vok
