/*
 * Holds the marks' scene and shows it as a frameless, translucent, always-on-top tool window
 * covering the virtual desktop of the primary screen. It has no view: paintEvent walks the scene's
 * items itself, drawing only lines, rectangles and polygons and skipping every other item type.
 */
#include "VokMarkDrawWidget.h"

#include "VokLogManage.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

QRect desktopRect()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, the rect is empty, and so are the scene and the widget.
    return screen ? screen->virtualGeometry() : QRect();
}

} // namespace

VokMarkDrawWidget::VokMarkDrawWidget(QWidget* parent)
    : QWidget(parent)
{
    const QRect rect = desktopRect();
    m_scene = new QGraphicsScene(rect, this);
    setGeometry(rect);
    setWindowTitle(QStringLiteral("VokMarkDrawWidget"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    Vok::VokLogManage::instance()->debug(
        QStringLiteral("VokMarkDrawWidget::VokMarkDrawWidget  rect %1,%2 %3x%4")
            .arg(rect.x())
            .arg(rect.y())
            .arg(rect.width())
            .arg(rect.height()));
}

QGraphicsScene* VokMarkDrawWidget::scene() const
{
    return m_scene;
}

void VokMarkDrawWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    // Scene coordinates are desktop coordinates; with a desktop starting at (-1920, 0), the
    // painter shifts by +1920 so that point lands at widget (0, 0).
    painter.translate(-m_scene->sceneRect().topLeft());
    for (QGraphicsItem* item : m_scene->items(Qt::AscendingOrder)) {
        const QPainterPath shape = item->sceneTransform().map(item->shape());
        if (auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(item)) {
            painter.setPen(line->pen());
            painter.setBrush(Qt::NoBrush);
        } else if (auto* rect = qgraphicsitem_cast<QGraphicsRectItem*>(item)) {
            painter.setPen(rect->pen());
            painter.setBrush(rect->brush());
        } else if (auto* polygon = qgraphicsitem_cast<QGraphicsPolygonItem*>(item)) {
            painter.setPen(polygon->pen());
            // Polygons are filled with their pen colour, not with their own brush.
            painter.setBrush(QBrush(polygon->pen().color(), Qt::SolidPattern));
        } else {
            continue;
        }
        painter.drawPath(shape);
    }
}
