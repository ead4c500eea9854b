/*
 * Carries out each way out of the share overlay on the windows that ShareOverlayWindows holds, on
 * the marks session and on the leave handler m_leave. The leave prompt's buttons are enabled each
 * time the prompt opens and disabled once a way out is chosen. The ways back to the in-meeting
 * window share toMeetingWindow, and every way ends in restackWhile, which restacks only when the
 * chosen mark tool matches what that way asks for.
 */
#include "ShareOverlayExit.h"

#include "common/MeetingPrompts.h"
#include "share/MeetingShareWlg.h"
#include "share/ScreenMarkSession.h"
#include "share/ShareOverlayWindows.h"

#include "prompt/DovInfoPopupWidget.h"

#include "app/DovWindowsManage.h"
#include "controller/DovControl.h"

#include "VokButtonsBar.h"
#include "VokGLVideoRender.h"

ShareOverlayExit::ShareOverlayExit(QWidget* overlay, ShareOverlayWindows* windows,
                                   ScreenMarkSession* marks, const DovServices& services)
    : m_overlay(overlay)
    , m_windows(windows)
    , m_marks(marks)
    , m_services(services)
    , m_leave(overlay, services)
{
}

void ShareOverlayExit::askLeave()
{
    DovInfoPopupWidget* popup = m_windows->leavePopup();
    MeetingPrompts::prepareLeave(popup, m_services.control()->meetingState()->ownHosts());
    // Enabled again here because stepAway and endOrLeave disable these buttons when either is
    // chosen.
    popup->buttonsBar()->setEnabled(true);
    m_windows->bar()->slot_markWlgShow();
    m_windows->showCentred(popup);
    // restackWhile(true) restacks only while a mark tool is chosen.
    restackWhile(true);
}

void ShareOverlayExit::stepAway()
{
    m_windows->leavePopup()->buttonsBar()->setEnabled(false);
    m_windows->leavePopup()->hide();
    m_leave.stepAway();
    m_windows->bar()->reset(false);
    restackWhile(true);
}

void ShareOverlayExit::endOrLeave()
{
    m_windows->leavePopup()->buttonsBar()->setEnabled(false);
    m_windows->leavePopup()->hide();
    m_leave.endOrLeave();
    m_windows->bar()->reset(false);
    // Unlike stepAway, the canvas closes here, and the windows are restacked only when no mark
    // tool is chosen.
    m_marks->leaveCanvas();
    restackWhile(false);
}

void ShareOverlayExit::cancelLeave()
{
    m_windows->leavePopup()->hide();
    restackWhile(true);
}

void ShareOverlayExit::stopProjecting()
{
    DovControl* control = m_services.control();
    m_windows->leavePopup()->hide();
    // A paused projection is resumed before it is stopped.
    if (control->meetingState()->projectingState() == VokPaas::eProjectingState_Paused)
        control->restoreShare();
    // When the controller refuses, the prompt stays hidden, while the canvas, the bar and the
    // overlay stay as they were.
    if (!control->stopSharing())
        return;
    m_marks->leaveCanvas();
    toMeetingWindow();
}

void ShareOverlayExit::quitWatching()
{
    m_marks->leaveCanvas();
    toMeetingWindow();
}

void ShareOverlayExit::nobodyProjects()
{
    m_windows->render()->clear();
    toMeetingWindow();
}

void ShareOverlayExit::meetingOver()
{
    m_leave.over();
    m_windows->bar()->reset(false);
    m_marks->leaveCanvas();
    if (m_windows->inUse()) {
        m_windows->leavePopup()->hide();
        DovControl* control = m_services.control();
        const DovMeetingState* state = control->meetingState();
        // Resumed only when this terminal hosts or projects.
        if (state->projectingState() == VokPaas::eProjectingState_Paused
            && (state->ownHosts() || state->ownProjects()))
            control->restoreShare();
        m_overlay->hide();
        m_services.windows()->showHome();
    }
    restackWhile(false);
}

void ShareOverlayExit::toMeetingWindow()
{
    m_windows->bar()->reset(true);
    m_services.windows()->showWindow(DovWindowsManage::eWindow_Projecting);
    m_overlay->hide();
}

// The overlay's windows are restacked after a way out only while marking, or only while
// not.
void ShareOverlayExit::restackWhile(bool marking)
{
    // For example, askLeave calls restackWhile(true): with no tool chosen, toolChosen() is false,
    // false differs from true, and nothing is restacked.
    if (m_marks->toolChosen() == marking)
        m_windows->restack();
}
