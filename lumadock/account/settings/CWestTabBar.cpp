/*
 * Tab bar that draws its own tab icons and labels over QTabBar's painting. Labels are moved out of
 * QTabBar into m_labels when a tab is inserted, and icon paths are kept in two lists.
 * m_paintedIndex, not QTabBar's current index, decides which tab is highlighted; clicks, the Up
 * and Down keys and setPaintedIndex set it. Mouse moves, entering and leaving only trigger a
 * repaint.
 */
#include "CWestTabBar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// These are the label colours: the first for the highlighted tab, the second for every other tab.
const QColor kCurrentText(40, 180, 215);
const QColor kOtherText(111, 111, 111);

} // namespace

CWestTabBar::CWestTabBar(QWidget* parent)
    : QTabBar(parent)
{
}

void CWestTabBar::setTabIcons(const QString& normal, const QString& hover)
{
    if (!normal.isEmpty())
        m_normalIcons << normal;
    if (!hover.isEmpty())
        m_hoverIcons << hover;
}

void CWestTabBar::setPaintedIndex(int index)
{
    m_paintedIndex = index;
    update();
}

int CWestTabBar::paintedIndex() const
{
    return m_paintedIndex;
}

QString CWestTabBar::tabLabel(int index) const
{
    return m_labels.value(index);
}

// The bar draws the labels itself, so QTabBar gets an empty text.
void CWestTabBar::tabInserted(int index)
{
    // The label is inserted at the tab's own index, so m_labels keeps tab order even when a tab is
    // inserted in the middle.
    m_labels.insert(index, tabText(index));
    setTabText(index, QString());
}

void CWestTabBar::tabRemoved(int index)
{
    if (index >= 0 && index < m_labels.size())
        m_labels.removeAt(index);
}

void CWestTabBar::paintEvent(QPaintEvent* event)
{
    // The base class draws the tab shapes first, and the icons and labels are drawn over them.
    // Only tabs that have a normal icon path are drawn over.
    QTabBar::paintEvent(event);
    QPainter painter(this);
    QFont font(QStringLiteral("微软雅黑"), 9, QFont::Normal, false);
    painter.setFont(font);
    for (int i = 0; i < count() && i < m_normalIcons.size(); ++i) {
        const QRect tab = tabRect(i);
        // For a tab at (0, 40), the icon fills (30, 55) to (46, 71) and the label starts at (52,
        // 56).
        const QRect icon(tab.x() + 30, tab.y() + 15, 16, 16);
        const QRect text(tab.x() + 52, tab.y() + 16, tab.width(), tab.height());
        if (i == m_paintedIndex) {
            painter.fillRect(tab, Qt::white);
            // A tab without a hover path gets an empty path, so it is drawn with a null pixmap.
            painter.drawPixmap(icon, QPixmap(m_hoverIcons.value(i)));
            painter.setPen(kCurrentText);
        } else {
            painter.drawPixmap(icon, QPixmap(m_normalIcons.at(i)));
            painter.setPen(kOtherText);
        }
        painter.drawText(text, Qt::AlignLeft, m_labels.value(i));
    }
}

void CWestTabBar::keyPressEvent(QKeyEvent* event)
{
    // An ignored key goes on to the parent widgets.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        event->ignore();
        return;
    case Qt::Key_Up:
        // With 4 tabs, Up from tab 0 goes to tab 3 and Down from tab 3 goes back to tab 0. Keys do
        // not emit signal_Indexchanged.
        setCurrentIndex(currentIndex() > 0 ? currentIndex() - 1 : count() - 1);
        setPaintedIndex(currentIndex());
        break;
    case Qt::Key_Down:
        setCurrentIndex(currentIndex() < count() - 1 ? currentIndex() + 1 : 0);
        setPaintedIndex(currentIndex());
        break;
    case Qt::Key_Right:
        clearFocus();
        emit signal_lostFocus();
        break;
    default:
        break;
    }
    event->accept();
}

void CWestTabBar::mousePressEvent(QMouseEvent* event)
{
    // The base class runs first, so the current index is already the clicked tab when it is
    // highlighted and reported. A click on the tab that is already current is reported as well.
    QTabBar::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        setPaintedIndex(currentIndex());
        emit signal_Indexchanged(currentIndex());
    }
}

void CWestTabBar::mouseMoveEvent(QMouseEvent* event)
{
    QTabBar::mouseMoveEvent(event);
    update();
}

void CWestTabBar::enterEvent(QEvent* event)
{
    QTabBar::enterEvent(event);
    update();
}

void CWestTabBar::leaveEvent(QEvent* event)
{
    QTabBar::leaveEvent(event);
    update();
}
