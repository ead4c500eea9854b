#pragma once

#include <QCoreApplication>

class DovInfoPopupWidget;
class QWidget;

// What the meeting windows' prompts share: the question the in-meeting window and the
// share overlay both ask before the user leaves, with a DovInfoPopupWidget, and where a
// prompt shows. Answering a prompt stays with its window.
class MeetingPrompts
{
    Q_DECLARE_TR_FUNCTIONS(MeetingPrompts)

public:
    // Shows the prompt centred on the window.
    static void showCentred(QWidget* prompt, const QWidget* window);
    // Leaving the meeting: the host may step away, end the projection or cancel; any
    // other terminal leaves or cancels.
    static void prepareLeave(DovInfoPopupWidget* prompt, bool master);
};
