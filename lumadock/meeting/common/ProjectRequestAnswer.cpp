/*
 * Shows the user a prompt for another terminal's projection request and sends a reply through the
 * controller. ask fills the prompt and starts a single-shot wait. agree and refuse first withdraw,
 * which stops the wait and hides the prompt, and then reply. The wait's timeout is only relayed as
 * signal_waitOver; the owner then calls refuseUnanswered, which replies only while the prompt is
 * still visible.
 */
#include "ProjectRequestAnswer.h"

#include "prompt/DovInfoPanel.h"
#include "prompt/DovInfoPopupWidget.h"

#include "config/ConfigManage.h"
#include "config/PrivacyConfig.h"
#include "controller/DovControl.h"

#include "VokButtonsBar.h"

#include <QTimer>

ProjectRequestAnswer::ProjectRequestAnswer(DovInfoPopupWidget* prompt, const Manner& manner,
                                           const DovServices& services, QObject* parent)
    : QObject(parent)
    , m_prompt(prompt)
    , m_manner(manner)
    , m_services(services)
    , m_wait(new QTimer(this))
{
    m_wait->setObjectName(QStringLiteral("requestTimer"));
    // Single-shot: each request gets one timeout, and a later ask restarts it for the next
    // request.
    m_wait->setSingleShot(true);
    connect(m_wait, &QTimer::timeout, this, &ProjectRequestAnswer::signal_waitOver);
}

void ProjectRequestAnswer::ask(const VokPaas::TerminalInfo& applicant)
{
    VokButtonsBar* buttons = m_prompt->buttonsBar();
    buttons->setButtonFlags(VokButtonsBar::AcceptButton | VokButtonsBar::RejectButton);
    buttons->setButtonAcceptText(tr("同意"));
    buttons->setButtonRejectText(m_manner.refuseButton);
    DovInfoPanel* panel = m_prompt->infoPanel();
    panel->setPanelType(2);
    panel->setNameText(applicant.nickName());
    panel->setMessageText(tr("请求投影，是否同意"));
    // QTimer::start takes milliseconds, so the configured reply time is used as milliseconds; a
    // second ask restarts the wait from the full time.
    m_wait->start(m_services.config()->privacyConfig()->waitShareReplayTime());
}

bool ProjectRequestAnswer::isAsking() const
{
    return m_prompt->isVisible();
}

void ProjectRequestAnswer::agree()
{
    // Stopping the wait before replying keeps signal_waitOver from firing for a request that is
    // already answered.
    withdraw();
    DovControl* control = m_services.control();
    // Only when the manner asks for it and this terminal's projection is paused is the share
    // restored before it is stopped.
    if (m_manner.resumePausedShare
        && control->meetingState()->projectingState() == VokPaas::eProjectingState_Paused)
        control->restoreShare();
    control->stopSharing();
    control->replySharingApply(true, m_manner.agreeReason);
}

void ProjectRequestAnswer::refuse()
{
    withdraw();
    m_services.control()->replySharingApply(false, QStringLiteral("Reject Share"));
}

void ProjectRequestAnswer::refuseUnanswered()
{
    // An answer already given hid the prompt, so a late timeout sends no second reply.
    if (!isAsking())
        return;
    m_prompt->hide();
    DovControl* control = m_services.control();
    const DovMeetingState* meeting = control->meetingState();
    control->replySharingApply(false, meeting->terminal(meeting->ownId()).nickName()
                                          + QStringLiteral("has not respond for long time"));
}

void ProjectRequestAnswer::withdraw()
{
    m_wait->stop();
    m_prompt->hide();
}
