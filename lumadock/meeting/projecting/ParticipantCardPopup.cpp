/*
 * Wraps a DovUserInfoWidget in a window-modal popup. showTerminal loads the terminal's record from
 * the meeting state and centres the popup on its parent; forget hides the popup and resets the
 * card.
 */
#include "ParticipantCardPopup.h"

#include "DovUserInfoWidget.h"
#include "common/MeetingPrompts.h"

#include "controller/DovControl.h"

#include "VokButtonsBar.h"

#include <QFrame>

ParticipantCardPopup::ParticipantCardPopup(QWidget* window, const DovServices& services)
    : DovInfoPopupWidget(false, window)
    , m_services(services)
    , m_card(new DovUserInfoWidget(centerFrame(), services))
{
    setObjectName(QStringLiteral("cardPopup"));
    setWindowModality(Qt::WindowModal);
    setPopupSize(QSize(340, 200));
    // With the buttons bar hidden, the popup is dismissed through its close signal, which is wired
    // to close().
    buttonsBar()->hide();
    setContentWidget(m_card);
    setContentMode(1);
    hide();
    connect(this, &DovInfoPopupWidget::signal_close, this, &QWidget::close);
}

void ParticipantCardPopup::setTerminalInfo(const VokPaas::TerminalInfo& info)
{
    m_card->setTerminalInfo(info);
}

void ParticipantCardPopup::showTerminal(int terminalId)
{
    if (terminalId <= 0)
        return;
    setTerminalInfo(m_services.control()->meetingState()->terminal(terminalId));
    MeetingPrompts::showCentred(this, parentWidget());
}

void ParticipantCardPopup::forget()
{
    hide();
    // The card skips a record with the same id, so only this reset lets a later terminal with that
    // id be drawn again.
    setTerminalInfo(VokPaas::TerminalInfo());
}
