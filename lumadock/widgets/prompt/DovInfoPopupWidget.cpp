/*
 * Builds a frameless, always-on-top tool window that stacks a title bar, a body and a buttons bar
 * in one layout inside the shadow border's centre frame. setPopupSize fixes the frame and gives
 * the panel whatever height the two bars leave. The body is the DovInfoPanel or a widget the owner
 * hands in; setContentMode swaps between the two, and insertContentWidget places the outside
 * widget just under the title bar.
 */
#include "DovInfoPopupWidget.h"

#include "DovInfoPanel.h"
#include "titlebar/DovTopBarWidget.h"
#include "VokButtonsBar.h"
#include "VokPartVisibility.h"
#include "VokWindowPlacement.h"

#include <QFrame>
#include <QVBoxLayout>

DovInfoPopupWidget::DovInfoPopupWidget(bool closeWithBar, QWidget* parent)
    : VokShadowBorderWidget(parent)
{
    // The window kind is set before the parts exist: set later, it makes every part take
    // the style sheets again.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowStaysOnTopHint);
    setObjectName(QStringLiteral("DovInfoPopupWidget"));
    setWindowTitle(tr("Form"));
    m_mainLayout = new QVBoxLayout();
    m_mainLayout->setObjectName(QStringLiteral("mainLayout"));
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_topBar = new DovTopBarWidget(centerFrame(), 0, 0);
    m_topBar->setObjectName(QStringLiteral("topBar"));
    m_infoPanel = new DovInfoPanel(centerFrame());
    m_infoPanel->setObjectName(QStringLiteral("infoPanel"));
    m_buttonsBar = new VokButtonsBar(centerFrame());
    m_buttonsBar->setObjectName(QStringLiteral("buttonsBar"));
    m_mainLayout->addWidget(m_topBar);
    m_mainLayout->addWidget(m_infoPanel, 1);
    m_mainLayout->addWidget(m_buttonsBar);
    setCenterLayout(m_mainLayout);

    m_topBar->setButtonFlags(VokTopBarWidget::CloseButton);
    m_topBar->addBuddyWidget(this, closeWithBar);
    // DirectConnection re-emits the bar's close signal at once, inside the bar's emit and on its
    // thread.
    connect(m_topBar, &VokTopBarWidget::signal_close, this, &DovInfoPopupWidget::signal_close,
            Qt::DirectConnection);
    // Width kind 2 and look kind 1 give the 26-pixel prompt bar. setPopupSize runs after this, so
    // the bar height is already fixed when the panel height is worked out, and the popup width
    // replaces the bar's 340.
    m_topBar->setBarStyle(2, 1);
    m_infoPanel->setPanelType(0);
    setPopupSize(m_popupSize);
    VokWindowPlacement::setPrompt(this);
}

VokButtonsBar* DovInfoPopupWidget::buttonsBar() const
{
    return m_buttonsBar;
}

DovInfoPanel* DovInfoPopupWidget::infoPanel() const
{
    return m_infoPanel;
}

void DovInfoPopupWidget::setPopupSize(const QSize& size)
{
    m_popupSize = size;
    setCenterFrameFixSize(size.width(), size.height());
    m_topBar->setFixedWidth(size.width());
    m_buttonsBar->setFixedWidth(size.width());
    // Example: the default 380×220 with the 26-pixel top bar and a buttons bar b pixels high gives
    // the panel 380 × (194 − b).
    m_infoPanel->setFixedSize(size.width(),
                              size.height() - m_topBar->height() - m_buttonsBar->height());
}

void DovInfoPopupWidget::setContentWidget(QWidget* widget)
{
    // The old widget is only taken out of the layout; it is neither deleted nor hidden.
    if (m_contentWidget)
        m_mainLayout->removeWidget(m_contentWidget);
    m_contentWidget = widget;
    if (m_contentMode == 1)
        insertContentWidget();
}

QWidget* DovInfoPopupWidget::contentWidget() const
{
    return m_contentWidget;
}

void DovInfoPopupWidget::setContentMode(int mode)
{
    m_contentMode = mode;
    if (mode == 0) {
        if (m_contentWidget)
            m_contentWidget->hide();
        VokPartVisibility::setVisible(m_infoPanel, true);
    } else if (mode == 1) {
        insertContentWidget();
        m_infoPanel->hide();
    }
}

// Puts the content widget below the title bar, once, and shows it again after content
// mode 0 hid it.
void DovInfoPopupWidget::insertContentWidget()
{
    if (!m_contentWidget)
        return;
    // Removing it first keeps the widget from being in the layout twice when it goes in again.
    if (m_mainLayout->indexOf(m_contentWidget) >= 0)
        m_mainLayout->removeWidget(m_contentWidget);
    m_mainLayout->insertWidget(1, m_contentWidget, 0);
    VokPartVisibility::setVisible(m_contentWidget, true);
}

void DovInfoPopupWidget::addTopBarBuddy(bool closeWithBar)
{
    m_topBar->addBuddyWidget(this, closeWithBar);
}
