/*
 * Mouse events on this nearly transparent window build one mark at a time in the scene that the
 * separate view window owns: a left press creates the item in m_currentItem, moves reshape it, and
 * the release reshapes it once more, signals it and forgets it while the scene keeps it. The view
 * is kept on this window's rectangle through show, move, resize and a filter on the view's own
 * Move events, and the scene rect equals this window's rect, so widget and scene coordinates
 * agree. Removal by group, by id, by clearing or by an eraser hit takes top-level items out of the
 * scene and deletes them.
 */
#include "VokGraphicsMark.h"

#include "VokArrowOutline.h"
#include "VokGraphicsArrowItem.h"
#include "VokGraphicsLineItem.h"
#include "VokLogManage.h"
#include "VokMarkGraphicsView.h"

#include <QCursor>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace Vok {

namespace {

void debugLine(const QString& text)
{
    VokLogManage::instance()->debug(text);
}

QString pointText(const QPoint& p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

} // namespace

// The view gets no parent, so it is a top-level window of its own and is deleted by the
// destructor; the brush starts as NoBrush, so nothing is filled by default.
VokGraphicsMark::VokGraphicsMark(QWidget* parent)
    : QWidget(parent, Qt::WindowFlags())
    , m_view(new VokMarkGraphicsView)
    , m_pen(QBrush(Qt::red), 4)
    , m_brush(Qt::red, Qt::NoBrush)
{
    // At this opacity the window is barely seen but still receives the mouse.
    setWindowOpacity(0.1);
    m_view->setWindowFlags(Qt::Tool);
    // Lets eventFilter() see the view's Move events and pull it back onto this window's place.
    m_view->installEventFilter(this);
    setNormalCoursor();
    // This window shows the marks itself, where they change.
    connect(scene(), &QGraphicsScene::changed, this, [this](const QList<QRectF>& areas) {
        if (!isVisible())
            return;
        // An empty list repaints the whole window; otherwise only the changed areas, which match
        // this window's pixels because the scene rect equals rect().
        if (areas.isEmpty())
            update();
        for (const QRectF& area : areas)
            update(area.toAlignedRect());
    });
}

VokGraphicsMark::~VokGraphicsMark()
{
    // hideEvent() tests m_view for null, so it is cleared once the view is deleted.
    delete m_view;
    m_view = nullptr;
}

QGraphicsScene* VokGraphicsMark::scene() const
{
    return m_view->scene();
}

QWidget* VokGraphicsMark::view() const
{
    return m_view;
}

QGraphicsItem* VokGraphicsMark::currentItem() const
{
    return m_currentItem;
}

int VokGraphicsMark::currentType() const
{
    return m_itemType;
}

bool VokGraphicsMark::isDrawing() const
{
    return m_drawing;
}

void VokGraphicsMark::startDraw(bool drawing, int itemType)
{
    m_drawing = drawing;
    m_itemType = itemType;
    // show() runs showEvent(), which fits and shows the view; the cursor is set afterwards so
    // that, now visible, the window gets the cross cursor.
    show();
    setNormalCoursor();
    m_eraser = false;
}

void VokGraphicsMark::stopMark(bool hideOnly)
{
    // hideOnly keeps every mark and the view on screen; otherwise all but the current item are
    // removed and hideEvent() also hides the view.
    if (hideOnly) {
        hideSurfaceOnly();
        setCursors(Qt::ArrowCursor);
        return;
    }
    clearExclusiveCurItem();
    setCursors(Qt::ArrowCursor);
    hide();
}

void VokGraphicsMark::setCurrentItemType(int itemType)
{
    m_itemType = itemType;
    m_eraser = false;
    hideSurfaceOnly();
    m_view->setCursor(Qt::ArrowCursor);
    setCursors(Qt::CrossCursor);
}

void VokGraphicsMark::setItemPen(const QPen& pen)
{
    debugLine(QStringLiteral("VokGraphicsMark::setItemPen(const QPen& pen)  "));
    m_pen = pen;
}

void VokGraphicsMark::setItemBrush(const QBrush& brush)
{
    m_brush = brush;
}

void VokGraphicsMark::addItem(QGraphicsItem* item)
{
    if (!item)
        return;
    // Marks from elsewhere can arrive while the view is hidden: it is fitted first so its geometry
    // and scene rect match this window before it appears.
    if (m_view->isHidden()) {
        fitViewToOverlay();
        m_view->show();
    }
    scene()->addItem(item);
    m_view->viewport()->update();
}

// Only parentless items, because deleting an item also deletes its children; removing those
// separately would delete them twice.
QList<QGraphicsItem*> VokGraphicsMark::topLevelItems() const
{
    QList<QGraphicsItem*> result;
    for (QGraphicsItem* item : scene()->items()) {
        if (!item->parentItem())
            result << item;
    }
    return result;
}

// Takes the items out of the scene and deletes them.
void VokGraphicsMark::removeItems(const QList<QGraphicsItem*>& items)
{
    for (QGraphicsItem* item : items) {
        // Forgets the current item so no later move or release touches a deleted item.
        if (item == m_currentItem)
            m_currentItem = nullptr;
        scene()->removeItem(item);
        delete item;
    }
    m_view->viewport()->update();
}

void VokGraphicsMark::removeItemByGroup(eItemGroup group)
{
    // AllButCurrent ignores groups: every top-level item but the current one goes.
    if (group == AllButCurrent) {
        clearExclusiveCurItem();
        return;
    }
    QList<QGraphicsItem*> matching;
    for (QGraphicsItem* item : topLevelItems()) {
        const QVariant value = item->data(1);
        // Items without data 1 never match: without the isValid() check an untagged item would
        // read as 0 and be removed with OwnGroup.
        if (value.isValid() && value.toInt() == group)
            matching << item;
    }
    removeItems(matching);
}

void VokGraphicsMark::removeOneItemByGroup(eItemGroup group, int id)
{
    // Only the first item whose group and id both match is removed.
    for (QGraphicsItem* item : topLevelItems()) {
        const QVariant itemGroup = item->data(1);
        const QVariant itemId = item->data(0);
        if (itemGroup.isValid() && itemGroup.toInt() == group && itemId.isValid()
            && itemId.toInt() == id) {
            removeItems({item});
            return;
        }
    }
}

void VokGraphicsMark::clearExclusiveCurItem()
{
    // A current item held outside this scene stops the clearing; with no current item,
    // removeAll(nullptr) takes nothing out and every top-level item goes.
    if (m_currentItem && m_currentItem->scene() != scene())
        return;
    QList<QGraphicsItem*> others = topLevelItems();
    others.removeAll(m_currentItem);
    removeItems(others);
}

void VokGraphicsMark::rubberItems(bool on)
{
    debugLine(QStringLiteral("VokMarkDrawWindow::rubberItems  %1").arg(on));
    if (on) {
        // The surface has to be shown to catch the release that erases.
        if (isHidden())
            show();
        m_eraser = true;
        setCoursorIcon();
    } else {
        m_eraser = false;
        setCursors(Qt::ArrowCursor);
    }
}

// The marks' view over the windows beneath it, the drawing surface over the view; each only
// while shown.
void VokGraphicsMark::raseView()
{
    if (m_view->isVisible())
        m_view->raise();
    if (isVisible())
        raise();
}

void VokGraphicsMark::setWindowFlags(Qt::WindowFlags flags)
{
    // Both windows are always frameless; the view also keeps its Tool flag.
    QWidget::setWindowFlags(flags | Qt::FramelessWindowHint);
    m_view->setWindowFlags(flags | Qt::FramelessWindowHint | Qt::Tool);
}

void VokGraphicsMark::setBackdrop(Backdrop backdrop)
{
    m_view->setBackdrop(std::move(backdrop));
    // Repaints this window, whose paintEvent() draws the backdrop too.
    update();
}

void VokGraphicsMark::updateBackdrop()
{
    // Without a backdrop neither window draws anything that could have changed.
    if (!m_view->hasBackdrop())
        return;
    m_view->viewport()->update();
    if (isVisible())
        update();
}

// Without a compositing manager this window's opacity counts for nothing and it hides the
// view beneath it: it shows what the view shows, the backdrop or else its plain ground, with
// the marks over it. With one, the marks it draws faintly lie over the same marks of the view.
void VokGraphicsMark::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (m_view->hasBackdrop())
        m_view->paintBackdrop(painter, QRect(mapToGlobal(QPoint(0, 0)), size()));
    const QRectF area(event->rect());
    // Scene rect equals rect(), so the dirty area maps onto itself: scene (30, 40) lands on pixel
    // (30, 40).
    scene()->render(&painter, area, area);
}

QPolygonF VokGraphicsMark::setPolygon(const QPoint& from, const QPoint& to)
{
    return VokArrowOutline::outline(from, to);
}

void VokGraphicsMark::setCursors(const QCursor& cursor)
{
    m_view->setCursor(cursor);
    setCursor(cursor);
}

void VokGraphicsMark::setCoursorIcon()
{
    // Hotspot at (0, 16) in the pixmap.
    setCursors(
        QCursor(QPixmap(QStringLiteral(":/image/image/meetingShare/eraser_icon.png")), 0, 16));
}

void VokGraphicsMark::setNormalCoursor()
{
    setCursors(isVisible() ? Qt::CrossCursor : Qt::ArrowCursor);
}

// Creates the current item from the start and end points, or updates it.
void VokGraphicsMark::drawCurrentItem()
{
    const QPoint p = m_points.first;
    const QPoint q = m_points.second;
    switch (m_itemType) {
    case RectType: {
        // Normalised from either drag direction: p (10, 20) and q (4, 30) give x 4, y 20, width 6,
        // height 10.
        const QRectF rect(qMin(p.x(), q.x()), qMin(p.y(), q.y()), qAbs(q.x() - p.x()),
                          qAbs(q.y() - p.y()));
        if (!m_currentItem) {
            // An empty brush leaves rectangles unfilled, whatever m_brush holds.
            m_currentItem = scene()->addRect(rect, m_pen, QBrush());
        } else if (auto* item = qgraphicsitem_cast<QGraphicsRectItem*>(m_currentItem)) {
            item->setPen(m_pen);
            item->setRect(rect);
        } else {
            // The current item is of another kind, e.g. after the type changed mid-drag; it is
            // left as it is.
            emit signal_error(WrongItemKind);
        }
        break;
    }
    case ArrowType: {
        // Arrows are filled with the pen's color; m_brush is not used.
        const QBrush fill(m_pen.color(), Qt::SolidPattern);
        if (!m_currentItem) {
            auto* item = new VokGraphicsArrowItem;
            item->setPen(m_pen);
            item->setBrush(fill);
            item->setPolygon(setPolygon(p, q));
            scene()->addItem(item);
            m_currentItem = item;
        } else if (auto* item = qgraphicsitem_cast<QGraphicsPolygonItem*>(m_currentItem)) {
            item->setPen(m_pen);
            item->setBrush(fill);
            item->setPolygon(setPolygon(p, q));
        } else {
            debugLine(
                QStringLiteral("VokGraphicsMark current item type %1").arg(m_currentItem->type()));
            emit signal_error(WrongItemKind);
        }
        break;
    }
    case LineType: {
        if (!m_currentItem) {
            auto* item = new VokGraphicsLineItem;
            item->setPen(m_pen);
            item->setLine(QLineF(p, q));
            scene()->addItem(item);
            m_currentItem = item;
        } else if (auto* item = qgraphicsitem_cast<QGraphicsLineItem*>(m_currentItem)) {
            item->setPen(m_pen);
            item->setLine(QLineF(p, q));
        } else {
            emit signal_error(WrongItemKind);
        }
        break;
    }
    // Other types draw nothing; m_currentItem stays null, so later moves and the release are
    // ignored.
    default:
        break;
    }
}

void VokGraphicsMark::mousePressEvent(QMouseEvent* event)
{
    // In eraser mode presses and moves do nothing; erasing happens on release.
    if (m_eraser)
        return;
    if (m_drawing && event->button() == Qt::LeftButton) {
        // Both points start at the press, so the new item has zero size until the mouse moves.
        m_points = qMakePair(event->pos(), event->pos());
        drawCurrentItem();
    } else {
        event->ignore();
    }
    QWidget::mousePressEvent(event);
}

void VokGraphicsMark::mouseMoveEvent(QMouseEvent* event)
{
    if (m_eraser)
        return;
    // Only a drawing begun by a left press follows the mouse.
    if (m_drawing && m_currentItem) {
        m_points.second = event->pos();
        drawCurrentItem();
    } else {
        event->ignore();
    }
    QWidget::mouseMoveEvent(event);
}

void VokGraphicsMark::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_eraser) {
        erase(event->pos());
        return;
    }
    // A release without a current item, e.g. after a failed type, is ignored.
    if (m_drawing && event->button() == Qt::LeftButton && m_currentItem) {
        m_points.second = event->pos();
        debugLine(QStringLiteral("endpoint::::%1").arg(pointText(event->pos())));
        drawCurrentItem();
        QGraphicsItem* finished = m_currentItem;
        // Cleared before the signal, so the next press starts a new item; the scene still owns the
        // finished one.
        m_currentItem = nullptr;
        emit signal_itemOperateFinished(ItemDrawn, finished);
    } else {
        event->ignore();
    }
    QWidget::mouseReleaseEvent(event);
}

void VokGraphicsMark::erase(const QPoint& pos)
{
    // An empty scene still reports an erase, with a null item.
    if (scene()->items().isEmpty()) {
        emit signal_itemOperateFinished(ItemErased, nullptr);
        return;
    }
    // A 4 by 4 square centred on the release: pos (100, 50) gives (98, 48, 4, 4).
    const QRectF area(pos.x() - 2, pos.y() - 2, 4, 4);
    debugLine(
        QStringLiteral("VokGraphicsMark::mouseReleaseEvent::::::::::::: %1 (%2, %3, %4 x %5) %6")
            .arg(pointText(pos))
            .arg(area.x())
            .arg(area.y())
            .arg(area.width())
            .arg(area.height())
            .arg(pointText(QCursor::pos())));
    QPainterPath areaPath;
    areaPath.addRect(area);
    for (QGraphicsItem* item : topLevelItems()) {
        // The hit test uses the item's shape in scene coordinates, not its bounding rectangle, so
        // the square must touch what is drawn.
        if (!item->mapToScene(item->shape()).intersects(areaPath))
            continue;
        if (item == m_currentItem)
            m_currentItem = nullptr;
        // Every hit item is erased, not only the topmost; receivers of the signal may read the
        // item but it is deleted right after.
        scene()->removeItem(item);
        m_view->viewport()->update();
        emit signal_itemOperateFinished(ItemErased, item);
        delete item;
    }
}

// The drawing surface goes, the view of the marks stays mapped where it lies in the stack:
// a window manager puts a window it maps again beneath the focused one, which could be the
// very window the marks lie over.
void VokGraphicsMark::hideSurfaceOnly()
{
    // The flag lasts only through hide(), so hideEvent() leaves the view mapped; show() maps it if
    // it was hidden.
    m_keepView = true;
    hide();
    m_keepView = false;
    m_view->show();
}

void VokGraphicsMark::fitViewToOverlay()
{
    // The view is top-level, so it needs global coordinates; the scene rect equals rect() so a
    // press at (30, 40) draws at scene (30, 40).
    m_view->setGeometry(QRect(mapToGlobal(QPoint(0, 0)), size()));
    scene()->setSceneRect(rect());
}

void VokGraphicsMark::showEvent(QShowEvent* event)
{
    fitViewToOverlay();
    // showNormal() brings back a minimised view; a hidden one is just shown.
    if (m_view->isVisible())
        m_view->showNormal();
    else
        m_view->show();
    QWidget::showEvent(event);
    event->accept();
    // Raised after both are shown so the surface lies over the view.
    raseView();
}

void VokGraphicsMark::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // m_keepView is set only inside hideSurfaceOnly().
    if (m_view && !m_keepView)
        m_view->hide();
}

void VokGraphicsMark::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    m_view->move(pos());
}

void VokGraphicsMark::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_view->resize(size());
    // Keeps scene coordinates equal to this window's pixels after a resize.
    scene()->setSceneRect(rect());
}

// A window manager places a window it maps where its rules say, and the place it reports for
// the surface while it takes the surface into its frame can be one the surface never keeps:
// the view, wherever it is put, goes back to the surface's place, where the marks drawn
// on the surface lie.
bool VokGraphicsMark::eventFilter(QObject* watched, QEvent* event)
{
    // The view's move to pos() sends one more Move event, now with equal positions, which ends the
    // loop.
    if (watched == m_view && event->type() == QEvent::Move && m_view->pos() != pos())
        m_view->move(pos());
    return QWidget::eventFilter(watched, event);
}

void VokGraphicsMark::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Closing hides the view as well, which otherwise stays as a window of its own.
    m_view->hide();
}

} // namespace Vok
