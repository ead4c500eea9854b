/*
 * Swaps in a CWestTabBar as the tab bar and moves keyboard focus between it and the pages. When
 * the bar reports losing focus, the current page takes it, and a Left key that reaches the tab
 * widget from a page returns focus to the bar. The bar's index signal is forwarded unchanged.
 */
#include "CWestTabWdg.h"

#include "CWestTabBar.h"

#include <QKeyEvent>
#include <QStackedWidget>

CWestTabWdg::CWestTabWdg(QWidget* parent)
    : QTabWidget(parent)
    , m_tabBar(new CWestTabBar(this))
{
    m_tabBar->setObjectName(QStringLiteral("tabBar"));
    // Qt expects the tab bar to be replaced before any tab is added, so this stays in the
    // constructor.
    setTabBar(m_tabBar);
    m_tabBar->setFocus(Qt::OtherFocusReason);
    connect(m_tabBar, &CWestTabBar::signal_lostFocus, this, &CWestTabWdg::slot_tabBar_lostFocus);
    connect(m_tabBar, &CWestTabBar::signal_Indexchanged, this, &CWestTabWdg::signal_Indexchanged);
}

CWestTabBar* CWestTabWdg::westTabBar() const
{
    return m_tabBar;
}

void CWestTabWdg::setTabIcons(const QString& normal, const QString& hover)
{
    m_tabBar->setTabIcons(normal, hover);
}

void CWestTabWdg::refreshTabBar()
{
    m_tabBar->setPaintedIndex(m_tabBar->currentIndex());
}

QWidget* CWestTabWdg::pageParent() const
{
    // The page stack QTabWidget makes is its direct child; a deeper search could match a stack
    // inside a page.
    if (auto* stack = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
        return stack;
    return const_cast<CWestTabWdg*>(this);
}

void CWestTabWdg::slot_tabBar_lostFocus()
{
    if (QWidget* page = currentWidget())
        page->setFocus(Qt::OtherFocusReason);
}

void CWestTabWdg::keyPressEvent(QKeyEvent* event)
{
    if (m_tabBar->hasFocus()) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        m_tabBar->setFocus(Qt::OtherFocusReason);
        event->accept();
        break;
    // Escape is left for the parent; every other key that gets here stops here.
    case Qt::Key_Escape:
        event->ignore();
        break;
    default:
        event->accept();
        break;
    }
}

// A press beside the tabs does nothing the tab widget would do with it.
void CWestTabWdg::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
}
