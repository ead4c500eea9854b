/*
 * Receives every option the option table announces, keeps only command options and turns each
 * known id into at most one controller call. The conference state gates each call, and join and
 * start emit signal_enteringMeeting only when the controller accepted them. A single-shot timer
 * holds a pending timed leave, which ends in leaveConference.
 */
#include "command/DovCmdManager.h"

#include "controller/DovControl.h"

#include "VokLogManage.h"
#include "VokOptions.h"

#include <QStringList>

namespace {

enum eCommand {
    eCommand_Login = 1,
    eCommand_JoinMeeting = 2,
    eCommand_StartMeeting = 3,
    eCommand_QuitMeeting = 4,
    eCommand_EndMeeting = 5,
    eCommand_TimerQuit = 6,
};

void logInfo(const char* text)
{
    Vok::VokLogManage::instance()->info(QString::fromLatin1(text));
}

} // namespace

DovCmdManager::DovCmdManager(DovControl* control, VokOptions* options, QObject* parent)
    : QObject(parent)
    , m_control(control)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DovCmdManager::slot_onTimerout);
    connect(options, &VokOptions::signal_optionRecieved, this,
            &DovCmdManager::slot_onReceivedOption);
}

bool DovCmdManager::isLeaveTimed() const
{
    return m_timer.isActive();
}

void DovCmdManager::slot_onReceivedOption(const VokOption& option)
{
    if (option.optionType() != eOption_Cmd)
        return;
    // Missing words read as empty strings: a login with one word passes an empty second argument.
    const QStringList values = option.value().toStringList();
    const QString first = values.value(0);
    const QString second = values.value(1);
    // Both flags are taken before any call, so a command acts on the state it arrived in.
    const bool idle = m_control->conferenceState() == DovControl::eConference_Idle;
    const bool inMeeting = m_control->conferenceState() == DovControl::eConference_In;

    switch (option.id()) {
    case eCommand_Login:
        logInfo("Receive cmdOption:login");
        if (idle && m_control->loginState() == DovControl::eLogin_None)
            m_control->login(first, second);
        break;
    case eCommand_JoinMeeting:
        logInfo("Receive cmdOption:joinmeeting");
        if (idle && m_control->joinConference(first, second))
            emit signal_enteringMeeting(false);
        break;
    case eCommand_StartMeeting:
        logInfo("Receive cmdOption:startmeeting");
        if (idle && m_control->startMeeting())
            emit signal_enteringMeeting(true);
        break;
    case eCommand_QuitMeeting:
        logInfo("Receive cmdOption:leavemeeting");
        if (inMeeting)
            m_control->leaveConference();
        break;
    case eCommand_EndMeeting:
        logInfo("Receive cmdOption:endmeeting");
        if (inMeeting)
            m_control->endOrLeaveConference();
        break;
    case eCommand_TimerQuit:
        logInfo("Receive cmdOption:timerquit");
        if (inMeeting && !m_timer.isActive())
            m_timer.start(qMax(0, first.toInt()));
        break;
    default:
        break;
    }
}

void DovCmdManager::slot_onTimerout()
{
    // The conference state is not checked again when the delay ends.
    m_control->leaveConference();
}
