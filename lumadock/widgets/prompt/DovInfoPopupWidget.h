#pragma once

#include "VokShadowBorderWidget.h"

#include <QPointer>
#include <QSize>

class DovInfoPanel;
class DovTopBarWidget;
class QVBoxLayout;
class VokButtonsBar;

// The question and notice box every window uses: a 26-pixel title bar with a close button,
// a body and a bar of up to three buttons. The body is the panel (content mode 0) or a
// widget the owner supplies (content mode 1). The popup decides nothing: its owner sets
// texts, buttons and panel type, places, shows and hides it and connects its signals.
class DovInfoPopupWidget : public VokShadowBorderWidget
{
    Q_OBJECT

public:
    // closeWithBar: the title bar's close button also closes the popup; otherwise only
    // signal_close is emitted and the owner hides it.
    explicit DovInfoPopupWidget(bool closeWithBar, QWidget* parent = nullptr);

    VokButtonsBar* buttonsBar() const;
    DovInfoPanel* infoPanel() const;

    // Size of the visible box; the panel takes what the two bars leave.
    void setPopupSize(const QSize& size);
    // The popup does not own the content widget; it forgets it when it is destroyed.
    void setContentWidget(QWidget* widget);
    QWidget* contentWidget() const;
    // 0 shows the panel, 1 the content widget; other values are only stored.
    void setContentMode(int mode);
    void addTopBarBuddy(bool closeWithBar);

signals:
    void signal_close();

private:
    void insertContentWidget();

    DovTopBarWidget* m_topBar = nullptr;
    DovInfoPanel* m_infoPanel = nullptr;
    VokButtonsBar* m_buttonsBar = nullptr;
    QVBoxLayout* m_mainLayout = nullptr;
    QSize m_popupSize{380, 220};
    int m_contentMode = 0;
    QPointer<QWidget> m_contentWidget;
};
