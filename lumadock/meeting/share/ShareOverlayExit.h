#pragma once

#include "common/MeetingLeave.h"

#include "app/DovServices.h"

class ScreenMarkSession;
class ShareOverlayWindows;
class QWidget;

// The ways out of the share overlay: back to the in-meeting window when this terminal
// stops projecting or the viewer leaves the watched screen, out of the meeting through the
// leave prompt (the host may step away, end the projection or cancel; any other terminal
// leaves or cancels; the answer left as the in-meeting window leaves, MeetingLeave), and
// home once the meeting is over. On the way the bar is reset, the
// marks' canvas closes and the prompts go; the overlay's windows are restacked as each
// way requires.
class ShareOverlayExit
{
public:
    ShareOverlayExit(QWidget* overlay, ShareOverlayWindows* windows, ScreenMarkSession* marks,
                     const DovServices& services);

    // The leave prompt for this terminal's role, the bar on its mark page.
    void askLeave();
    // The host steps away: this terminal leaves, the meeting goes on.
    void stepAway();
    // Only the host ends the meeting for everybody; another terminal's choice leaves it.
    void endOrLeave();
    void cancelLeave();
    // This terminal stops projecting (a paused projection resumes first) and the
    // in-meeting window comes back; nothing changes when the controller refuses.
    void stopProjecting();
    // The viewer goes back to the in-meeting window.
    void quitWatching();
    // Nobody projects any more: the in-meeting window comes back, the picture cleared.
    void nobodyProjects();
    // The sign of the leave goes. Once the overlay is in use: the prompt goes, a paused
    // projection of this terminal resumes, the overlay hides and the user goes home.
    void meetingOver();

private:
    void toMeetingWindow();
    void restackWhile(bool marking);

    QWidget* m_overlay;
    ShareOverlayWindows* m_windows;
    ScreenMarkSession* m_marks;
    DovServices m_services;
    MeetingLeave m_leave;
};
