/*
 * Routes the leave prompt: askLeave fills it for this terminal's host role and centres it on the
 * window, each answer hides it and passes on to MeetingLeave, and goHome hides the projecting
 * window before showing home.
 */
#include "ProjectingExit.h"

#include "common/MeetingPrompts.h"

#include "prompt/DovInfoPopupWidget.h"

#include "controller/DovControl.h"

ProjectingExit::ProjectingExit(DovInfoPopupWidget* prompt, QWidget* window,
                               const DovServices& services)
    : m_prompt(prompt)
    , m_window(window)
    , m_services(services)
    , m_leave(window, services)
{
}

void ProjectingExit::askLeave()
{
    MeetingPrompts::prepareLeave(m_prompt, m_services.control()->meetingState()->ownHosts());
    MeetingPrompts::showCentred(m_prompt, m_window);
}

void ProjectingExit::endOrLeave()
{
    m_prompt->hide();
    m_leave.endOrLeave();
}

void ProjectingExit::stepAway()
{
    m_prompt->hide();
    m_leave.stepAway();
}

void ProjectingExit::cancelLeave()
{
    m_prompt->hide();
}

void ProjectingExit::meetingOver()
{
    m_leave.over();
    // m_leave.over runs even while the window is hidden; only a shown window goes home, with the
    // leaving reason.
    if (!m_window->isVisible())
        return;
    goHome(DovWindowsManage::eHome_Leaving);
}

void ProjectingExit::goHome(DovWindowsManage::eHomeReason reason)
{
    m_services.windows()->hideWindow(DovWindowsManage::eWindow_Projecting);
    m_services.windows()->showHome(reason);
}
