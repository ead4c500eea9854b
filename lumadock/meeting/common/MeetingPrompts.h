#pragma once

#include <QCoreApplication>

class DovInfoPopupWidget;

// The question the in-meeting window and the share overlay both ask before the user
// leaves, with a DovInfoPopupWidget. The call fills the prompt's buttons and panel;
// placing, showing and answering it stay with the window.
class MeetingPrompts
{
    Q_DECLARE_TR_FUNCTIONS(MeetingPrompts)

public:
    // Leaving the meeting: the host may step away, end the projection or cancel; any
    // other terminal leaves or cancels.
    static void prepareLeave(DovInfoPopupWidget* prompt, bool master);
};
