#pragma once

#include "common/MeetingLeave.h"

#include "app/DovServices.h"
#include "app/DovWindowsManage.h"

class DovInfoPopupWidget;
class QWidget;

// The ways out of the meeting from the in-meeting window: the leave prompt (the host may
// step away, end the projection or cancel; any other terminal leaves or cancels), its
// answer left as the share overlay leaves (MeetingLeave), and the way home once the
// meeting is over or this terminal was pushed out of it.
class ProjectingExit
{
public:
    ProjectingExit(DovInfoPopupWidget* prompt, QWidget* window, const DovServices& services);

    // The leave prompt for this terminal's role, centred on the window.
    void askLeave();
    // Only the host ends the meeting for everybody; anybody else who accepts leaves it.
    void endOrLeave();
    // The host steps away: this terminal leaves, the meeting goes on.
    void stepAway();
    void cancelLeave();
    // The sign of the leave goes; while the window shows, the user goes home.
    void meetingOver();
    // The window gives way to the home the reason chooses.
    void goHome(DovWindowsManage::eHomeReason reason);

private:
    DovInfoPopupWidget* m_prompt;
    QWidget* m_window;
    DovServices m_services;
    MeetingLeave m_leave;
};
