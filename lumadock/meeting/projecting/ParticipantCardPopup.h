#pragma once

#include "app/DovServices.h"

#include "prompt/DovInfoPopupWidget.h"

#include "TerminalInfo.h"

class DovUserInfoWidget;

// The card of one participant over the in-meeting window: a window-modal popup whose body
// is the participant's card, without buttons; its close button closes it.
class ParticipantCardPopup : public DovInfoPopupWidget
{
    Q_OBJECT

public:
    ParticipantCardPopup(QWidget* window, const DovServices& services);

    // The participant the card shows; a default record forgets the one shown.
    void setTerminalInfo(const VokPaas::TerminalInfo& info);
    // The card of that terminal of the meeting, centred on the window; nothing for an
    // empty seat (id 0).
    void showTerminal(int terminalId);
    // Terminal ids come again in the next meeting: the card goes and forgets this one's.
    void forget();

private:
    DovServices m_services;
    DovUserInfoWidget* m_card;
};
