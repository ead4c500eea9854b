/*
 * Drives the status bar from meeting events and sends this terminal's microphone presses to the
 * controller. It reads this terminal's id from the controller's meeting state at each call rather
 * than keeping it.
 */
#include "ProjectingStatusPresenter.h"

#include "common/ProjectingStatusBar.h"

#include "controller/DovControl.h"

ProjectingStatusPresenter::ProjectingStatusPresenter(ProjectingStatusBar* bar,
                                                     const DovServices& services)
    : m_bar(bar)
    , m_services(services)
{
}

void ProjectingStatusPresenter::muteSelf(bool mute)
{
    // Only the pressed button is disabled; the other stays usable until releaseMicrophoneButtons
    // brings both back.
    if (mute)
        m_bar->setSelfMuteEnabled(false);
    else
        m_bar->setSelfUnMuteEnabled(false);
    DovControl* control = m_services.control();
    control->setTerminalMute(control->meetingState()->ownId(), mute);
}

void ProjectingStatusPresenter::releaseMicrophoneButtons()
{
    m_bar->setSelfMuteEnabled(true);
    m_bar->setSelfUnMuteEnabled(true);
}

void ProjectingStatusPresenter::showParticipantCount(int count)
{
    m_bar->setParticipantCount(count);
}

void ProjectingStatusPresenter::showHost(int hostId)
{
    // A hostId equal to this terminal's own id turns on host mode and gives the leave button the
    // end text; any other id gives the leave text.
    const bool host = hostId == m_services.control()->meetingState()->ownId();
    m_bar->setHostMode(host);
    m_bar->setButtonText(ProjectingStatusBar::LeaveButton, host ? tr("结束") : tr("离开"));
}

void ProjectingStatusPresenter::showOwnState(VokPaas::eTerminalState state, const QVariant& value)
{
    if (state == VokPaas::eTerminalState_Mic) {
        releaseMicrophoneButtons();
        const DovMeetingState* meeting = m_services.control()->meetingState();
        // The mute state shown is read from this terminal's record in the meeting state; value is
        // not read for the microphone, only for the host state.
        m_bar->setSelfMuteState(meeting->terminal(meeting->ownId()).muteState());
    } else if (state == VokPaas::eTerminalState_Master) {
        m_bar->setHostMode(value.toBool());
    }
}
