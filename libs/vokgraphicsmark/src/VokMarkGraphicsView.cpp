#include "VokMarkGraphicsView.h"

#include "VokMarkViewPortWidget.h"

#include <QBitmap>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QTimer>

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
    connect(scene(), &QGraphicsScene::changed, this, &VokMarkGraphicsView::scheduleShape);
    updateShape();
}

void VokMarkGraphicsView::setBackdrop(VokGraphicsMark::Backdrop backdrop)
{
    m_backdrop = std::move(backdrop);
    updateShape();
    viewport()->update();
}

bool VokMarkGraphicsView::hasBackdrop() const
{
    return bool(m_backdrop);
}

void VokMarkGraphicsView::paintBackdrop(QPainter& painter, const QRect& area) const
{
    if (!m_backdrop)
        return;
    painter.save();
    m_backdrop(painter, area);
    painter.restore();
}

void VokMarkGraphicsView::drawBackground(QPainter* painter, const QRectF& rect)
{
    if (!m_backdrop) {
        QGraphicsView::drawBackground(painter, rect);
        return;
    }
    // In the viewport's own coordinates, whatever the scene's are.
    painter->save();
    painter->setWorldTransform(QTransform());
    paintBackdrop(*painter, QRect(viewport()->mapToGlobal(QPoint(0, 0)), viewport()->size()));
    painter->restore();
}

void VokMarkGraphicsView::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    updateShape();
    // A compositing manager may take a window's shape only while the window is on the
    // screen: once it is mapped, the shape is given again.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            return;
        const QRegion shape = mask();
        setMask(shape.isEmpty() ? rect() : QRegion(-1, -1, 1, 1));
        if (shape.isEmpty())
            clearMask();
        else
            setMask(shape);
    });
}

void VokMarkGraphicsView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    updateShape();
}

// Marks change in bursts while one is drawn: the shape follows once per burst.
void VokMarkGraphicsView::scheduleShape()
{
    if (m_shapePending || m_backdrop)
        return;
    m_shapePending = true;
    QTimer::singleShot(0, this, [this] {
        m_shapePending = false;
        updateShape();
    });
}

void VokMarkGraphicsView::updateShape()
{
    if (m_backdrop) {
        clearMask();
        return;
    }
    // The pixels the marks cover, as the view draws them.
    QRectF marks;
    for (QGraphicsItem* item : scene()->items())
        marks |= item->sceneBoundingRect();
    const QRect area = mapFromScene(marks).boundingRect().adjusted(-1, -1, 1, 1) & rect();
    QRegion shape;
    if (!area.isEmpty()) {
        QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        render(&painter, QRectF(picture.rect()), area);
        painter.end();
        shape = QRegion(QBitmap::fromImage(picture.createAlphaMask())).translated(area.topLeft());
    }
    // The marks a shape newly lets through were drawn while they lay outside the old one: a
    // compositing manager that clips the window by its shape shows them once drawn again.
    const QRegion added = shape - mask();
    // An empty mask would be none at all: a region beside the window leaves nothing of it.
    setMask(shape.isEmpty() ? QRegion(-1, -1, 1, 1) : shape);
    if (!added.isEmpty())
        viewport()->update(added.translated(-viewport()->pos()));
}

} // namespace Vok
