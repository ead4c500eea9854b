/*
 * Takes mouse input for annotations in this nearly transparent window and keeps the marks in the
 * scene of a separate VokMarkDrawWidget. That scene's rect is the desktop, so global mouse
 * positions serve as scene coordinates. A press stores the start, each move reshapes one preview
 * item of the current type, and a release replaces the preview with a lasting item numbered from
 * m_markCount and filed as own or other by m_own. In eraser mode, a release here or a press on the
 * draw widget seen through the event filter deletes the top-level items under the pointer.
 * startDraw sets type, pen and brush and shows both windows.
 */
#include "VokMarkDrawWindow.h"

#include "Log4Qt/Logger.h"
#include "VokArrowOutline.h"
#include "VokLogManage.h"
#include "VokMarkDrawWidget.h"

#include <QCursor>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QMouseEvent>
#include <QPainterPath>

namespace {

constexpr int kMarkModule = 3;

void debugLine(const QString& text)
{
    Vok::VokLogManage::instance()->moduleLogger(kMarkModule)->debug(text);
}

bool isText(const QGraphicsItem* item)
{
    // Text items are left in place by cancelItem, clearOtherItems and clearScreen.
    return item->type() == QGraphicsTextItem::Type;
}

QString indexKey(int x1, int y1, int x2, int y2)
{
    // indexKey(10, 20, 30, 40) gives "10,20,30,40", the key form used by m_remoteIndex.
    return QStringLiteral("%1,%2,%3,%4").arg(x1).arg(y1).arg(x2).arg(y2);
}

} // namespace

VokMarkDrawWindow::VokMarkDrawWindow(QWidget* parent)
    : QWidget(parent)
    , m_drawWidget(new VokMarkDrawWidget)
    , m_pen(Qt::red, 1, Qt::SolidLine)
{
    setWindowTitle(QStringLiteral("ShareWindow"));
    // At 0.1 opacity the window is barely visible, while it still lies over the screen to take the
    // mouse events that draw marks.
    setWindowOpacity(0.1);
    m_drawWidget->hide();
    // Lets eraser presses made on the draw widget reach erase.
    m_drawWidget->installEventFilter(this);
    setCursor(Qt::ArrowCursor);
    debugLine(QStringLiteral("VokMarkDrawWindow init"));
}

VokMarkDrawWindow::~VokMarkDrawWindow()
{
    delete m_drawWidget;
}

VokMarkDrawWidget* VokMarkDrawWindow::drawWidget() const
{
    return m_drawWidget;
}

QGraphicsScene* VokMarkDrawWindow::scene() const
{
    return m_drawWidget->scene();
}

void VokMarkDrawWindow::setCursors(const QCursor& cursor)
{
    setCursor(cursor);
    m_drawWidget->setCursor(cursor);
}

void VokMarkDrawWindow::startDraw(eItemType type, const QPen& pen, const QBrush& brush)
{
    m_eraser = false;
    m_itemType = type;
    m_pen = pen;
    m_brush = brush;
    debugLine(QStringLiteral("VokMarkDrawWindow::startDraw itemType %1").arg(type));
    m_drawWidget->show();
    m_drawWidget->raise();
    show();
    // This window is shown and raised after the draw widget, so it lies on top and receives the
    // mouse.
    raise();
    setCursor(Qt::ArrowCursor);
}

void VokMarkDrawWindow::setCurrentItemType(eItemType type)
{
    m_itemType = type;
}

void VokMarkDrawWindow::setPen(const QPen& pen)
{
    m_pen = pen;
}

void VokMarkDrawWindow::setBrush(const QBrush& brush)
{
    m_brush = brush;
}

void VokMarkDrawWindow::setItemType(bool own)
{
    m_own = own;
    m_eraser = false;
    setCursors(Qt::CrossCursor);
}

void VokMarkDrawWindow::addDrawItem(QGraphicsItem* item)
{
    if (!item)
        return;
    // Received marks share m_markCount with the ones drawn here, so numbers stay distinct until
    // reset sets the count back to 0.
    item->setData(0, m_markCount);
    scene()->addItem(item);
    m_otherMarks.insert(m_markCount, item);
    m_drawWidget->show();
    show();
    ++m_markCount;
    emit signal_stopAdd();
}

void VokMarkDrawWindow::cancelItem(int markNumber, QGraphicsItem* item)
{
    Q_UNUSED(item);
    // A number found among the others' marks is removed from the scene and deleted unless it is
    // text; only otherwise is it looked for among own marks and passed to clearItem.
    if (QGraphicsItem* other = m_otherMarks.value(markNumber)) {
        if (isText(other))
            return;
        m_otherMarks.remove(markNumber);
        forgetDeleted(other);
        scene()->removeItem(other);
        delete other;
        m_drawWidget->update();
    } else if (m_ownMarks.contains(markNumber)) {
        clearItem(markNumber);
    }
}

void VokMarkDrawWindow::cancelItem(int x1, int y1, int x2, int y2, QGraphicsItem* item)
{
    const QString key = indexKey(x1, y1, x2, y2);
    if (!m_remoteIndex.contains(key))
        return;
    // take removes the key first, so the same coordinates cancel a mark only once.
    cancelItem(m_remoteIndex.take(key), item);
}

void VokMarkDrawWindow::cancelMyItem()
{
    m_eraser = false;
    setCursor(Qt::ArrowCursor);
    if (m_ownMarks.isEmpty()) {
        // An undo with no own marks still emits, with a null item, so listeners get an answer.
        emit signal_markOperatorInfo(OwnMarkUndone, nullptr, QPointF(), QPointF());
        return;
    }
    // Numbers only grow, so the highest key is the latest own mark: with own marks 2 and 5, mark 5
    // is undone.
    const int last = m_ownMarks.lastKey();
    QGraphicsItem* item = m_ownMarks.take(last);
    const QMap<int, QPointF> points = m_ownMarkPoints.take(last);
    scene()->removeItem(item);
    m_drawWidget->update();
    // Emitted before the delete so receivers can still read the item; point keys 1 and 2 hold the
    // start and the end.
    emit signal_markOperatorInfo(OwnMarkUndone, item, points.value(1), points.value(2));
    delete item;
}

void VokMarkDrawWindow::clearAllItems()
{
    m_eraser = false;
    setCursor(Qt::ArrowCursor);
    if (!scene()->items().isEmpty()) {
        debugLine(QStringLiteral("VokMarkDrawWindow::clearAllItems"));
        // clear deletes every item, previews included, so the preview pointers are reset here;
        // AllCleared is emitted even when the scene was already empty.
        scene()->clear();
        m_previewLine = nullptr;
        m_previewRect = nullptr;
        m_previewPolygon = nullptr;
        m_ownMarks.clear();
        m_ownMarkPoints.clear();
        m_otherMarks.clear();
        m_remoteIndex.clear();
        m_drawWidget->update();
    }
    emit signal_markOperatorInfo(AllCleared, nullptr, QPointF(), QPointF());
}

void VokMarkDrawWindow::clearOtherItems()
{
    m_eraser = false;
    setCursor(Qt::ArrowCursor);
    if (m_otherMarks.isEmpty())
        debugLine(QStringLiteral("VokMarkDrawWindow::clearOtherItems mark count = 0"));
    for (QGraphicsItem* item : qAsConst(m_otherMarks)) {
        if (isText(item))
            continue;
        scene()->removeItem(item);
        delete item;
    }
    // The signal goes out before the maps are cleared; skipped text items stay in the scene but
    // are no longer tracked.
    m_drawWidget->update();
    emit signal_markOperatorInfo(OthersCleared, nullptr, QPointF(), QPointF());
    m_otherMarks.clear();
    m_remoteIndex.clear();
}

QList<QGraphicsItem*> VokMarkDrawWindow::topLevelItems() const
{
    QList<QGraphicsItem*> result;
    // Only items without a parent are returned, because deleting a parent deletes its children and
    // a child in the list would otherwise be deleted twice.
    for (QGraphicsItem* item : scene()->items()) {
        if (!item->parentItem())
            result << item;
    }
    return result;
}

void VokMarkDrawWindow::clearScreen()
{
    // Clears own and others' marks alike, and any preview; forgetDeleted removes the others' map
    // entries for them.
    for (QGraphicsItem* item : topLevelItems()) {
        if (isText(item))
            continue;
        forgetDeleted(item);
        scene()->removeItem(item);
        delete item;
    }
    m_drawWidget->update();
    m_ownMarks.clear();
    m_ownMarkPoints.clear();
}

// Drops every reference to an item that is about to be deleted, so no map or
// preview pointer outlives it.
void VokMarkDrawWindow::forgetDeleted(QGraphicsItem* item)
{
    if (item == m_previewLine)
        m_previewLine = nullptr;
    if (item == m_previewRect)
        m_previewRect = nullptr;
    if (item == m_previewPolygon)
        m_previewPolygon = nullptr;
    // key() is a reverse linear lookup; -1 means absent, since mark numbers start at 0.
    const int number = m_otherMarks.key(item, -1);
    if (number >= 0) {
        m_otherMarks.remove(number);
        const QString key = m_remoteIndex.key(number);
        if (!key.isEmpty())
            m_remoteIndex.remove(key);
    }
    const int own = m_ownMarks.key(item, -1);
    if (own >= 0) {
        m_ownMarks.remove(own);
        m_ownMarkPoints.remove(own);
    }
}

void VokMarkDrawWindow::clearItem(int markNumber)
{
    debugLine(QStringLiteral("VokMarkDrawWindow::clearItem start %1").arg(markNumber));
    // Only the map entries go; the item itself stays in the scene and is not deleted here.
    if (m_ownMarks.remove(markNumber)) {
        m_ownMarkPoints.remove(markNumber);
    } else if (m_otherMarks.remove(markNumber)) {
        debugLine(QStringLiteral("VokMarkDrawWindow::clearItem"));
    }
}

void VokMarkDrawWindow::reset()
{
    dropPreviews();
    // Deleting an item also removes it from its scene; the numbering restarts at 0.
    qDeleteAll(m_ownMarks);
    qDeleteAll(m_otherMarks);
    m_ownMarks.clear();
    m_ownMarkPoints.clear();
    m_otherMarks.clear();
    m_remoteIndex.clear();
    m_markCount = 0;
}

void VokMarkDrawWindow::rubberItems(bool on)
{
    m_eraser = on;
    if (on)
        setCursor(QCursor(QPixmap(QStringLiteral(":/image/image/meetingShare/eraser_icon.png"))));
    else
        setCursor(Qt::ArrowCursor);
}

void VokMarkDrawWindow::hideDraw()
{
    m_drawWidget->update();
    m_drawWidget->hide();
}

void VokMarkDrawWindow::hideSCreen()
{
    // Maps and preview pointers are reset because scene()->clear() deletes every item they point
    // at.
    m_ownMarks.clear();
    m_ownMarkPoints.clear();
    m_otherMarks.clear();
    m_remoteIndex.clear();
    scene()->clear();
    m_previewLine = nullptr;
    m_previewRect = nullptr;
    m_previewPolygon = nullptr;
    m_drawWidget->hide();
    hide();
}

void VokMarkDrawWindow::drawRase()
{
    m_drawWidget->raise();
}

QPolygonF VokMarkDrawWindow::setPolygon(const QPointF& start, const QPointF& end)
{
    return VokArrowOutline::outline(start, end);
}

// Deletes the preview items shown while the mouse moves.
void VokMarkDrawWindow::dropPreviews()
{
    // Deleting an item removes it from the scene; deleting a null pointer does nothing.
    delete m_previewLine;
    delete m_previewRect;
    delete m_previewPolygon;
    m_previewLine = nullptr;
    m_previewRect = nullptr;
    m_previewPolygon = nullptr;
}

void VokMarkDrawWindow::updatePreview()
{
    // One preview per kind is created on first use and reshaped on every move; any type other than
    // line or rectangle previews as an arrow, NoItem included.
    switch (m_itemType) {
    case LineItem:
        if (!m_previewLine)
            m_previewLine = scene()->addLine(QLineF(), QPen());
        m_previewLine->setLine(QLineF(m_startPoint, m_endPoint));
        m_previewLine->setPen(m_pen);
        break;
    case RectItem:
        if (!m_previewRect)
            m_previewRect = scene()->addRect(QRectF());
        // Width and height are end minus start, so a drag from (100, 100) to (40, 60) gives width
        // -60 and height -40.
        m_previewRect->setRect(QRectF(m_startPoint.x(), m_startPoint.y(),
                                      m_endPoint.x() - m_startPoint.x(),
                                      m_endPoint.y() - m_startPoint.y()));
        m_previewRect->setPen(m_pen);
        m_previewRect->setBrush(m_brush);
        break;
    default:
        if (!m_previewPolygon)
            m_previewPolygon = scene()->addPolygon(QPolygonF());
        m_previewPolygon->setPolygon(setPolygon(m_startPoint, m_endPoint));
        m_previewPolygon->setPen(m_pen);
        m_previewPolygon->setBrush(m_brush);
        break;
    }
    m_drawWidget->update();
}

void VokMarkDrawWindow::mousePressEvent(QMouseEvent* event)
{
    // Global positions match scene coordinates, since the scene rect is the desktop.
    m_startPoint = event->globalPos();
    QWidget::mousePressEvent(event);
}

void VokMarkDrawWindow::mouseMoveEvent(QMouseEvent* event)
{
    // In eraser mode, a move neither records an end point nor draws a preview.
    if (!m_eraser) {
        m_endPoint = event->globalPos();
        updatePreview();
    }
    QWidget::mouseMoveEvent(event);
}

void VokMarkDrawWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_eraser) {
        erase(event->globalPos());
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_endPoint = event->globalPos();
    QGraphicsItem* item = nullptr;
    switch (m_itemType) {
    case LineItem:
        item = scene()->addLine(QLineF(m_startPoint, m_endPoint), m_pen);
        break;
    case RectItem:
        item = scene()->addRect(QRectF(m_startPoint.x(), m_startPoint.y(),
                                       m_endPoint.x() - m_startPoint.x(),
                                       m_endPoint.y() - m_startPoint.y()),
                                m_pen, m_brush);
        break;
    case ArrowItem:
        item = scene()->addPolygon(setPolygon(m_startPoint, m_endPoint), m_pen, m_brush);
        break;
    default:
        break;
    }
    // The preview goes once the lasting item exists; with NoItem, nothing replaces it.
    dropPreviews();
    if (item) {
        item->setData(0, m_markCount);
        if (m_own) {
            m_ownMarks.insert(m_markCount, item);
            m_ownMarkPoints.insert(m_markCount, {{1, m_startPoint}, {2, m_endPoint}});
        } else {
            m_otherMarks.insert(m_markCount, item);
        }
        emit signal_markOperatorInfo(MarkDrawn, item, m_startPoint, m_endPoint);
        m_drawWidget->show();
        m_drawWidget->update();
    }
    // The count grows even when no item was made, so a NoItem release at count 3 leaves the next
    // mark numbered 4.
    ++m_markCount;
    QWidget::mouseReleaseEvent(event);
}

bool VokMarkDrawWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_drawWidget && m_eraser && event->type() == QEvent::MouseButtonPress)
        erase(static_cast<QMouseEvent*>(event)->globalPos());
    return QWidget::eventFilter(watched, event);
}

void VokMarkDrawWindow::erase(const QPointF& globalPos)
{
    if (scene()->items().isEmpty()) {
        // Erasing on an empty scene still emits MarkErased, with a null item.
        emit signal_markOperatorInfo(MarkErased, nullptr, globalPos, globalPos);
        return;
    }
    QPainterPath area;
    // A 4 by 4 square centred on the point: a click at (500, 300) tests x from 498 to 502 and y
    // from 298 to 302.
    area.addRect(QRectF(globalPos.x() - 2, globalPos.y() - 2, 4, 4));
    for (QGraphicsItem* item : topLevelItems()) {
        if (!item->sceneTransform().map(item->shape()).intersects(area))
            continue;
        // clearItem and forgetDeleted drop every map entry for the item before the signal and the
        // delete.
        clearItem(item->data(0).toInt());
        forgetDeleted(item);
        scene()->removeItem(item);
        m_drawWidget->update();
        emit signal_markOperatorInfo(MarkErased, item, globalPos, globalPos);
        delete item;
    }
}
