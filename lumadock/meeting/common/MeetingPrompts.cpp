/*
 * Two stateless helpers for the meeting windows' prompts: one places a prompt over a window's
 * centre and shows it, the other sets up the leave question's buttons and panel for the host or
 * for another terminal.
 */
#include "MeetingPrompts.h"

#include "prompt/DovInfoPanel.h"
#include "prompt/DovInfoPopupWidget.h"

#include "VokButtonsBar.h"

void MeetingPrompts::showCentred(QWidget* prompt, const QWidget* window)
{
    const QPoint centre = window->geometry().center();
    // The prompt's size must be final before this call; for example, a 300 by 200 prompt over a
    // window centred at (960, 540) goes to (810, 440).
    prompt->move(centre.x() - prompt->width() / 2, centre.y() - prompt->height() / 2);
    prompt->show();
}

void MeetingPrompts::prepareLeave(DovInfoPopupWidget* prompt, bool master)
{
    VokButtonsBar* buttons = prompt->buttonsBar();
    DovInfoPanel* panel = prompt->infoPanel();
    if (master) {
        buttons->setButtonFlags(VokButtonsBar::AcceptButton | VokButtonsBar::RejectButton
                                | VokButtonsBar::StopButton);
        buttons->setButtonStopText(tr("暂时离开"));
        buttons->setButtonAcceptText(tr("结束投影"));
        buttons->setButtonRejectText(tr("取消"));
        // The host's panel gets type 0 and no message here, while another terminal's gets type 4
        // and the question text.
        panel->setPanelType(0);
    } else {
        buttons->setButtonFlags(VokButtonsBar::AcceptButton | VokButtonsBar::RejectButton);
        buttons->setButtonAcceptText(tr("离开"));
        buttons->setButtonRejectText(tr("取消"));
        panel->setPanelType(4);
        panel->setMessageText(tr("确定要离开该投影室吗"));
    }
}
