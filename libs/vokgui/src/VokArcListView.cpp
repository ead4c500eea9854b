/*
 * Lays the widgets of its items along an arc inside a scroll area. The circle is fitted through
 * three points of the arc rectangle, chosen by the arc edge. computeCircle calls refresh, and
 * refresh calls updateItem for each item in list order, because each item's centre is derived from
 * the box of the nearest visible item before it; the first item's centre comes from the start
 * point. The view owns its items: it connects to their signals, reparents their widgets into the
 * list widget, deletes items on remove, replace or clear, and tracks the current item from their
 * selection signals.
 */
#include "VokArcListView.h"

#include "VokArcCircle.h"
#include "VokArcListViewItem.h"
#include "VokLogManage.h"

#include <QHBoxLayout>
#include <QLineF>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// Converts radians to degrees, the unit QLineF angles use.
constexpr double kDegreesPerRadian = 57.29577951308232;

int halfUp(int a, int b)
{
    // Midpoint rounded half up: halfUp(0,5) is 3 and halfUp(0,4) is 2.
    return qFloor((a + b) / 2.0 + 0.5);
}

QPoint rounded(const QPointF& p)
{
    return QPoint(qRound(p.x()), qRound(p.y()));
}

QSpacerItem* expanding()
{
    return new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Expanding);
}

} // namespace

VokArcListView::VokArcListView(QWidget* parent)
    : QScrollArea(parent)
    , m_circle(std::make_unique<VokArcCircle>())
{
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_TranslucentBackground);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* content = new QWidget(viewport());
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_listWidget = new QWidget(content);
    m_listWidget->setGeometry(m_arcRect);
    // Expanding spacers on both sides and below keep the list widget at the top and centred across
    // the width when the content grows larger than it.
    row->addItem(expanding());
    row->addWidget(m_listWidget);
    row->addItem(expanding());
    column->addLayout(row);
    column->addItem(expanding());
    setWidget(content);
    // Runs last because refresh and updateSize use both the list widget and the circle made above.
    computeCircle();
}

VokArcListView::~VokArcListView()
{
    // The list is emptied and every item disconnected before any item is deleted, so no signal
    // sent during deletion reaches this view.
    const QList<VokArcListViewItem*> items = m_items;
    m_items.clear();
    for (VokArcListViewItem* item : items)
        disconnectItem(item);
    qDeleteAll(items);
}

void VokArcListView::connectItem(VokArcListViewItem* item)
{
    connect(item, &VokArcListViewItem::signal_selectionChanged, this,
            &VokArcListView::slot_onItemSelectionChanged);
    connect(item, &VokArcListViewItem::signal_itemWidgetChanged, this,
            &VokArcListView::slot_onItemWidgetChanged);
    connect(item, &VokArcListViewItem::signal_doubleClicked, this,
            &VokArcListView::slot_onItemDoubleClicked);
    connect(item, &VokArcListViewItem::signal_clicked, this, &VokArcListView::slot_onItemClicked);
    // Direct, so that no pointer to an item outlives it.
    connect(item, &QObject::destroyed, this, &VokArcListView::slot_onItemDestoryed,
            Qt::DirectConnection);
}

void VokArcListView::disconnectItem(VokArcListViewItem* item)
{
    // Cuts every connection from the item to this view, whatever the signal.
    disconnect(item, nullptr, this, nullptr);
}

void VokArcListView::adoptWidget(VokArcListViewItem* item)
{
    QWidget* widget = item->realWidget();
    if (!widget)
        return;
    // In Qt, changing a widget's parent hides it, so the visibility is set again from the item's
    // own flag.
    if (widget->parentWidget() != m_listWidget)
        widget->setParent(m_listWidget);
    widget->setVisible(item->isVisible());
}

void VokArcListView::addItem(VokArcListViewItem* item)
{
    if (!item)
        return;
    // The view takes ownership; the item is later deleted by removeItem, setItem, slot_clear or
    // the destructor. Only this item is placed now, and the others keep their positions.
    connectItem(item);
    m_items.append(item);
    adoptWidget(item);
    updateItem(item);
}

void VokArcListView::setItem(int index, VokArcListViewItem* item)
{
    if (!item)
        return;
    // An index in range replaces the old item and deletes it, clearing the current item if it was
    // that one. Any other index appends.
    if (index >= 0 && index < m_items.size()) {
        VokArcListViewItem* old = m_items.at(index);
        m_items[index] = item;
        disconnectItem(old);
        if (m_currentItem == old)
            m_currentItem = nullptr;
        delete old;
    } else {
        m_items.append(item);
    }
    connectItem(item);
    adoptWidget(item);
    updateItem(item);
}

void VokArcListView::removeItem(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    VokArcListViewItem* item = m_items.takeAt(index);
    disconnectItem(item);
    if (m_currentItem == item)
        m_currentItem = nullptr;
    delete item;
    // Every item is laid out again, because each later item's position follows from the one before
    // it.
    refresh();
}

VokArcListViewItem* VokArcListView::takeItem(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    VokArcListViewItem* item = m_items.takeAt(index);
    disconnectItem(item);
    if (m_currentItem == item)
        m_currentItem = nullptr;
    // Ownership goes back to the caller. The widget stays a child of the list widget, but hidden.
    if (QWidget* widget = item->realWidget())
        widget->hide();
    refresh();
    return item;
}

VokArcListViewItem* VokArcListView::item(int index) const
{
    // An index out of range gives nullptr.
    return m_items.value(index, nullptr);
}

int VokArcListView::itemCount() const
{
    return m_items.size();
}

VokArcListViewItem* VokArcListView::currentItem() const
{
    return m_currentItem;
}

QList<VokArcListViewItem*> VokArcListView::selectItems() const
{
    QList<VokArcListViewItem*> result;
    // Collects every item whose own flag is set, in list order, so the result can hold more than
    // the current item.
    for (VokArcListViewItem* item : m_items) {
        if (item->isSelected())
            result << item;
    }
    return result;
}

void VokArcListView::setArcEdge(Qt::Edge edge)
{
    if (edge == m_arcEdge)
        return;
    m_arcEdge = edge;
    computeCircle();
}

void VokArcListView::setArcRect(const QRect& rect)
{
    if (rect == m_arcRect)
        return;
    m_arcRect = rect;
    m_listWidget->setGeometry(rect);
    computeCircle();
}

void VokArcListView::setItemSpacing(double spacing)
{
    // There is no equality check, so setting the same spacing still lays every item out again.
    m_itemSpacing = spacing;
    refresh();
}

void VokArcListView::setStartPoint(const QPoint& point)
{
    if (point == m_startPoint)
        return;
    m_startPoint = point;
    refresh();
}

void VokArcListView::slot_clear()
{
    // Works on a copy, with the list and the current item cleared first, so nothing reached during
    // deletion sees a dead item. Calls updateSize rather than refresh, since no items remain.
    const QList<VokArcListViewItem*> items = m_items;
    m_items.clear();
    m_currentItem = nullptr;
    for (VokArcListViewItem* item : items) {
        disconnectItem(item);
        delete item;
    }
    updateSize();
}

VokArcListViewItem* VokArcListView::senderItem() const
{
    // Gives nullptr when the sender is not an item of this list, or when the slot is called
    // directly and has no sender.
    auto* item = qobject_cast<VokArcListViewItem*>(sender());
    return m_items.contains(item) ? item : nullptr;
}

void VokArcListView::slot_onItemSelectionChanged(bool selected)
{
    VokArcListViewItem* item = senderItem();
    if (!item)
        return;
    // Selecting makes the item current and reports it twice: once by pointer, with the previous
    // current item (possibly nullptr), and once by index. Deselecting clears the current item only
    // if it is this one. signal_itemSelectionChanged is emitted in every case.
    if (selected) {
        VokArcListViewItem* previous = m_currentItem;
        m_currentItem = item;
        emit signal_currentItemChanged(item, previous);
        emit signal_currentItemChanged(int(m_items.indexOf(item)));
    } else if (m_currentItem == item) {
        m_currentItem = nullptr;
    }
    emit signal_itemSelectionChanged();
}

void VokArcListView::slot_onItemWidgetChanged()
{
    VokArcListViewItem* item = senderItem();
    if (!item)
        return;
    // A new widget must be reparented and placed. The items after it move too, because their
    // positions follow from its box.
    adoptWidget(item);
    refresh();
}

void VokArcListView::slot_onItemDoubleClicked()
{
    if (VokArcListViewItem* item = senderItem())
        emit signal_itemDoubleClicked(item);
}

void VokArcListView::slot_onItemClicked()
{
    if (VokArcListViewItem* item = senderItem())
        emit signal_itemClicked(item);
}

// The item is being destroyed: only its address is used.
void VokArcListView::slot_onItemDestoryed(QObject* object)
{
    // Entries are compared as QObject pointers. A match is removed without being deleted, and the
    // remaining items are laid out again.
    for (int i = 0; i < m_items.size(); ++i) {
        const QObject* listed = m_items.at(i);
        if (listed == object) {
            m_items.removeAt(i);
            refresh();
            return;
        }
    }
}

// A rectangle of no height (or no width) gives three points on a line and no circle:
// the previous circle stays.
void VokArcListView::computeCircle()
{
    // right() and bottom() are the last pixels inside the rectangle. The arc's ends sit at the
    // corners on the named edge, and its middle point at the centre of the opposite edge. Example:
    // TopEdge on a 101x51 rect at (0,0) gives (0,0), (50,50) and (100,0), so the centre is (50,0)
    // and the radius 50.
    const int x1 = m_arcRect.left();
    const int y1 = m_arcRect.top();
    const int x2 = m_arcRect.right();
    const int y2 = m_arcRect.bottom();
    QPoint first, middle, last;
    switch (m_arcEdge) {
    case Qt::TopEdge:
        first = QPoint(x1, y1);
        middle = QPoint(halfUp(x1, x2), y2);
        last = QPoint(x2, y1);
        break;
    case Qt::BottomEdge:
        first = QPoint(x2, y2);
        middle = QPoint(halfUp(x1, x2), y1);
        last = QPoint(x1, y2);
        break;
    case Qt::LeftEdge:
        first = QPoint(x1, y2);
        middle = QPoint(x2, halfUp(y1, y2));
        last = QPoint(x1, y1);
        break;
    default:
        // Used for the right edge and for any other value.
        first = QPoint(x2, y1);
        middle = QPoint(x1, halfUp(y1, y2));
        last = QPoint(x2, y2);
        break;
    }
    if (const auto circle = VokArcCircle::through(first, middle, last))
        *m_circle = *circle;
    refresh();
}

void VokArcListView::refresh()
{
    for (VokArcListViewItem* item : qAsConst(m_items))
        updateItem(item);
    // setSelected posts a focus-in only when the item's flag is cleared; if the flag is still set,
    // nothing happens.
    if (m_currentItem)
        m_currentItem->setSelected(true);
    updateSize();
}

void VokArcListView::updateItem(VokArcListViewItem* item)
{
    if (!m_items.contains(item) || !item->realWidget())
        return;
    QWidget* widget = item->realWidget();
    // The box keeps the widget's size and is centred on the expected point. The widget is moved
    // only if the box fits.
    QRect box(QPoint(0, 0), widget->size());
    box.moveCenter(expectedCenter(m_items.indexOf(item)));

    // A box that runs into the first shown item means the arc is full.
    for (int k = 0; k < m_items.size() - 1; ++k) {
        VokArcListViewItem* other = m_items.at(k);
        if (other == item || !other->isVisible())
            continue;
        if (other->realWidget() && other->realWidget()->geometry().intersects(box)) {
            // A hidden item keeps its old position, and later items skip it when looking for a
            // predecessor.
            item->slot_setVisible(false);
            return;
        }
        // Only the first visible item other than this one, among all but the last index, is
        // checked before the loop stops.
        break;
    }
    widget->move(box.topLeft());
    updateSize();
}

void VokArcListView::updateSize()
{
    QRect united;
    QRect firstBox;
    for (VokArcListViewItem* item : qAsConst(m_items)) {
        if (!item->isVisible() || !item->realWidget())
            continue;
        const QRect box = item->realWidget()->geometry();
        if (firstBox.isNull())
            firstBox = box;
        united = united.united(box);
    }
    if (!united.isNull())
        united.setRight(united.right() + (firstBox.left() - m_arcRect.left()));
    united = united.united(m_arcRect);
    // Width plus left reaches from the list widget's origin to the far edge. A united box at
    // (10,20) sized 100x50 asks for 110x70.
    const QSize wanted(united.width() + united.left(), united.height() + united.top());
    // The minimum size is set only when it changes, so repeated calls trigger no extra layout.
    if (wanted != m_listWidget->minimumSize()) {
        m_listWidget->setMinimumSize(wanted);
        setWidgetResizable(true);
    }
}

QPoint VokArcListView::expectedCenter(int index)
{
    if (index < 0 || index >= m_items.size())
        return QPoint(0, 0);
    const QPointF centre = m_circle->centre();
    const double radius = m_circle->radius();

    if (index == 0) {
        // A start point outside the arc is reset to the arc's top-left corner and stays there for
        // later calls.
        if (!m_arcRect.contains(m_startPoint))
            m_startPoint = m_arcRect.topLeft();
        const QSize size = m_items.at(0)->realWidget()->size();
        // The start point is used when a box centred there has its top-left corner inside the arc
        // rectangle.
        if (m_arcRect.contains(m_startPoint - QPoint(size.width() / 2, size.height() / 2)))
            return m_startPoint;
        // Otherwise the first item sits against the arc's left edge. Its centre is where the
        // circle meets the vertical line half a width in, taking a point between the centre's y
        // and the circle's lowest point. With centre (50,0), radius 50 and width 20, the line x=10
        // gives (10,-30) and (10,30), and (10,30) is chosen.
        for (const QPointF& p : m_circle->atX(m_arcRect.left() + size.width() / 2)) {
            if (p.y() >= centre.y() && p.y() <= centre.y() + radius) {
                const QPoint point = rounded(p);
                return m_arcRect.contains(point) ? point : m_startPoint;
            }
        }
        return m_startPoint;
    }

    // Later items follow the nearest visible predecessor that has a widget. If there is none, the
    // start point is used.
    for (int k = index - 1; k >= 0; --k) {
        VokArcListViewItem* previous = m_items.at(k);
        if (previous->isVisible() && previous->realWidget())
            return rounded(nextCenter(QRectF(previous->realWidget()->geometry())));
    }
    return m_startPoint;
}

// The centre of the box that follows the given one along the arc, the item spacing
// further on.
QPointF VokArcListView::nextCenter(const QRectF& previousBox)
{
    const QPointF c = m_circle->centre();
    const double r = m_circle->radius();
    const QList<QPointF> crossings = m_circle->crossings(previousBox);
    // Anything other than exactly two crossings, such as a box wholly inside, wholly outside or
    // touching at one point, logs a warning and gives (0,0).
    if (crossings.size() != 2) {
        Vok::VokLogManage::instance()->warn(
            QStringLiteral("getNodesOnCircleAndRect the point's count is not 2"));
        return QPointF(0, 0);
    }
    const QPointF& a = crossings.at(0);
    const QPointF& b = crossings.at(1);
    QPointF exit;
    // The crossing the next box starts from depends on where the box sits relative to the centre.
    // A box wholly left of the centre takes the larger y. A box whose centre is right of the
    // circle's centre takes the smaller y. A box above the centre takes the larger y. Otherwise
    // the smaller x is taken.
    if (c.x() > previousBox.right())
        exit = a.y() > b.y() ? a : b;
    else if (previousBox.center().x() > c.x())
        exit = a.y() < b.y() ? a : b;
    else if (previousBox.center().y() <= c.y())
        exit = a.y() > b.y() ? a : b;
    else
        exit = a.x() < b.x() ? a : b;

    // Rotates the exit point about the centre through an arc length equal to the spacing; QLineF
    // angles grow counter-clockwise on screen. Spacing 10 on radius 50 turns 0.2 radians, about
    // 11.5 degrees.
    QLineF turn(c, exit);
    turn.setAngle(turn.angle() + m_itemSpacing / r * kDegreesPerRadian);
    const QPointF q = turn.p2();

    // These four corner points split the circle into top, left, bottom and right stretches. Each
    // stretch decides which edge of a previous-sized box, centred on the circle, passes through
    // the turned point q.
    const double w = previousBox.width();
    const double h = previousBox.height();
    const auto k1 = m_circle->cornerPoint(QPointF(w / 2, h / 2), QRectF(c.x(), c.y() - r, r, r));
    const auto k2 = m_circle->cornerPoint(QPointF(w / 2, -h / 2),
                                          QRectF(c.x() - r, c.y() - r, r, r));
    const auto k3 = m_circle->cornerPoint(QPointF(-w / 2, -h / 2), QRectF(c.x() - r, c.y(), r, r));
    const auto k4 = m_circle->cornerPoint(QPointF(-w / 2, h / 2), QRectF(c.x(), c.y(), r, r));

    // Returns the first point whose y (or x) lies within [low, high], with no tolerance.
    const auto firstWithin = [](const QList<QPointF>& points, bool vertical, double low,
                                double high) {
        for (const QPointF& p : points) {
            const double v = vertical ? p.y() : p.x();
            if (v >= low && v <= high)
                return std::optional<QPointF>(p);
        }
        return std::optional<QPointF>();
    };

    std::optional<QPointF> found;
    // In the top stretch, the new box's right edge passes through q, so its centre lies on the
    // circle at x = q.x - w/2. The next branches put q on the top, left and bottom edge in turn.
    if (k1 && k2 && k2->x() <= q.x() && q.x() <= k1->x() && q.y() <= qMax(k1->y(), k2->y())) {
        found = firstWithin(m_circle->atX(q.x() - w / 2), true, c.y() - r, qMax(k1->y(), k2->y()));
    } else if (k2 && k3 && k2->y() <= q.y() && q.y() <= k3->y()
               && q.x() <= qMax(k2->x(), k3->x())) {
        found = firstWithin(m_circle->atY(q.y() + h / 2), false, c.x() - r, qMax(k2->x(), k3->x()));
    } else if (k3 && k4 && k3->x() <= q.x() && q.x() <= k4->x()
               && q.y() >= qMin(k3->y(), k4->y())) {
        found = firstWithin(m_circle->atX(q.x() + w / 2), true, qMin(k3->y(), k4->y()), c.y() + r);
    } else if (k1 && k4 && k1->y() <= q.y() && q.y() <= k4->y()
               && q.x() >= qMin(k1->x(), k4->x())) {
        found = firstWithin(m_circle->atY(q.y() - h / 2), false, qMin(k1->x(), k4->x()), c.x() + r);
    }
    // If no stretch holds q, or no circle point lies within its limits, the result is (0,0).
    return found.value_or(QPointF(0, 0));
}
