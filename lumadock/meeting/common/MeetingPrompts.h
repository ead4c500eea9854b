#pragma once

#include <QCoreApplication>
#include <QString>

class DovInfoPopupWidget;

// The two questions the in-meeting window and the share overlay both ask with a
// DovInfoPopupWidget. Each call fills the prompt's buttons and panel; placing, showing
// and answering it stay with the window.
class MeetingPrompts
{
    Q_DECLARE_TR_FUNCTIONS(MeetingPrompts)

public:
    // Leaving the meeting: the host may step away, end the projection or cancel; any
    // other terminal leaves or cancels.
    static void prepareLeave(DovInfoPopupWidget* prompt, bool master);
    // Another terminal asks to project: agree or refuse (rejectText), with its nickname.
    static void prepareProjectRequest(DovInfoPopupWidget* prompt, const QString& nickName,
                                      const QString& rejectText);
};
