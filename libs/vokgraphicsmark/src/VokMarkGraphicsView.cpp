#include "VokMarkGraphicsView.h"

#include "VokMarkViewPortWidget.h"

#include <QGraphicsScene>

namespace Vok {

VokMarkGraphicsView::VokMarkGraphicsView(QWidget* parent)
    : QGraphicsView(parent)
{
    setViewport(new VokMarkViewPortWidget);
    setScene(new QGraphicsScene(this));
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("border-width: 0px; border-style: solid"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

} // namespace Vok
