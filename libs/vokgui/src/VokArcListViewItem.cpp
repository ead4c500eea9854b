/*
 * An entry of the arc list, holding values by role and the widget shown for it: either a widget
 * set by the user or a default label. realWidget picks between the two, and the visible flag
 * decides which one shows. An event filter on the set widget turns left presses, double clicks and
 * focus changes into signals. The selected flag changes only there, so setSelected works by
 * posting focus events. The destructor deletes both widgets.
 */
#include "VokArcListViewItem.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QMouseEvent>

// The label is created without a parent; the view reparents it into its list widget.
VokArcListViewItem::VokArcListViewItem(QObject* parent)
    : QObject(parent)
    , m_defaultLabel(new QLabel(tr("ArcListItem")))
{
}

VokArcListViewItem::~VokArcListViewItem()
{
    delete m_itemWidget.data();
    delete m_defaultLabel.data();
}

void VokArcListViewItem::setItemWidget(QWidget* widget)
{
    if (!widget)
        return;
    // The previous widget is deleted. The new one takes the label's parent, so it lands in the
    // list widget once the label has been adopted there.
    delete m_itemWidget.data();
    QWidget* place = m_defaultLabel ? m_defaultLabel->parentWidget() : nullptr;
    if (m_defaultLabel)
        m_defaultLabel->hide();
    m_itemWidget = widget;
    if (place && widget->parentWidget() != place)
        widget->setParent(place);
    widget->setVisible(m_visible);
    widget->installEventFilter(this);
    emit signal_itemWidgetChanged();
}

void VokArcListViewItem::removeItemWidget()
{
    if (m_itemWidget) {
        // The widget is neither deleted nor hidden here; only the event filter and the pointer are
        // dropped.
        m_itemWidget->removeEventFilter(this);
        m_itemWidget = nullptr;
        emit signal_itemWidgetChanged();
    }
    if (m_defaultLabel)
        m_defaultLabel->setVisible(m_visible);
}

QWidget* VokArcListViewItem::itemWidget() const
{
    return m_itemWidget;
}

QWidget* VokArcListViewItem::realWidget() const
{
    if (m_itemWidget)
        return m_itemWidget;
    return m_defaultLabel;
}

bool VokArcListViewItem::isVisible() const
{
    return m_visible;
}

bool VokArcListViewItem::isSelected() const
{
    return m_selected;
}

void VokArcListViewItem::slot_setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (m_itemWidget)
        m_itemWidget->setVisible(visible);
    if (m_defaultLabel) {
        // The label shows only while no widget is set, so at most one of the two is visible.
        if (!visible)
            m_defaultLabel->hide();
        else if (!m_itemWidget)
            m_defaultLabel->show();
    }
}

// The flag changes when the focus event reaches the item widget.
void VokArcListViewItem::setSelected(bool selected)
{
    // Without a set widget nothing happens, so an item showing only the label never becomes
    // selected.
    if (selected == m_selected || !m_itemWidget)
        return;
    QCoreApplication::postEvent(m_itemWidget,
                                new QFocusEvent(selected ? QEvent::FocusIn : QEvent::FocusOut));
}

void VokArcListViewItem::setData(int role, const QVariant& value)
{
    m_data.insert(role, value);
    // Role 0, which is Qt::DisplayRole, also becomes the label's text.
    if (role == 0 && m_defaultLabel)
        m_defaultLabel->setText(value.toString());
}

QVariant VokArcListViewItem::data(int role) const
{
    return m_data.value(role);
}

bool VokArcListViewItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_itemWidget) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                emit signal_clicked();
            break;
        case QEvent::MouseButtonDblClick:
            emit signal_doubleClicked();
            break;
        case QEvent::FocusIn:
            // The flag and the signal change only on a real change, so repeated focus events emit
            // once.
            if (!m_selected) {
                m_selected = true;
                emit signal_selectionChanged(true);
            }
            break;
        case QEvent::FocusOut:
            if (m_selected) {
                m_selected = false;
                emit signal_selectionChanged(false);
            }
            break;
        default:
            break;
        }
    }
    // The base filter does not consume the event, so the widget still receives it.
    return QObject::eventFilter(watched, event);
}
