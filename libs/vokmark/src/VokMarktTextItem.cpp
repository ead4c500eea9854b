/*
 * A mark widget that draws its text with the inherited pen, top-left aligned in its own rectangle
 * shifted by the start point, and repaints whenever the text changes.
 */
#include "VokMarktTextItem.h"

#include <QPainter>

namespace Vok {

VokMarktTextItem::VokMarktTextItem(QWidget* parent)
    : VokMarkItem(parent)
{
}

void VokMarktTextItem::setText(const QString& text)
{
    m_text = text;
    update();
}

QString VokMarktTextItem::text() const
{
    return m_text;
}

void VokMarktTextItem::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setPen(pen());
    painter.drawText(rect().translated(startPoint()), Qt::AlignLeft | Qt::AlignTop, m_text);
}

} // namespace Vok
