/*
 * Steps a meeting through its states with the meeting SDK and the server's meeting reports. A
 * start or join records the state it came from, then opens at once if the session is signed in, or
 * waits in m_openAfterLogin for the session's signedIn or signInAbandoned. The SDK's opened event
 * sends a meeting report, and only the report's answer moves the state to In. A leave or end sets
 * a closing state and starts the close guard; the SDK's exit or close event sends the end report
 * when a report id exists, and completeClose returns to Idle on its answer, its failure, the guard
 * or at once. The flags m_reportPending and m_endReportPending tie each report answer to the step
 * still waiting for it.
 */
#include "controller/DovConferenceFlow.h"

#include "config/ConfigManage.h"
#include "config/PrivacyConfig.h"
#include "config/SettingConfig.h"
#include "controller/DovAccountSession.h"
#include "controller/DovScreenRequests.h"
#include "history/DovSqlite.h"

#include "VokLogManage.h"
#include "VokPaasSDK.h"

namespace {

// A leave or end that neither the meeting SDK nor the end report answers is completed
// after this long.
const int kCloseGuardMs = 15000;

Vok::VokLogManage* logger()
{
    return Vok::VokLogManage::instance();
}

VokPaas::VokPaasSDK* sdk()
{
    return VokPaas::VokPaasSDK::instance();
}

} // namespace

DovConferenceFlow::DovConferenceFlow(DovAccountSession* session, DovScreenRequests* screens,
                                     ConfigManage* config, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_screens(screens)
    , m_config(config)
{
    // Single-shot, so one close gets one deadline; close restarts it each time.
    m_closeGuard.setSingleShot(true);
    m_closeGuard.setInterval(kCloseGuardMs);
    connect(&m_closeGuard, &QTimer::timeout, this, &DovConferenceFlow::closeGuardExpired);
    // These two signals finish or drop a start or join that openOrWaitForLogin left waiting.
    connect(session, &DovAccountSession::signedIn, this, &DovConferenceFlow::openAfterLogin);
    connect(session, &DovAccountSession::signInAbandoned, this,
            &DovConferenceFlow::dropOpenAfterLogin);
}

void DovConferenceFlow::setScreenHistory(DovSqlite* sqlite)
{
    m_sqlite = sqlite;
}

DovConferenceFlow::eConferenceState DovConferenceFlow::conferenceState() const
{
    return m_state;
}

void DovConferenceFlow::updateConferenceState(eConferenceState state)
{
    // An unchanged state neither logs nor emits.
    if (state == m_state)
        return;
    m_state = state;
    logger()->info(QStringLiteral("DovConferenceFlow::updateConferenceState %1").arg(int(state)));
    emit ConferenceStateChanged(state);
}

bool DovConferenceFlow::isOpening() const
{
    return m_state == eConference_Starting || m_state == eConference_Joining;
}

// ---------------------------------------------------------------- opening

bool DovConferenceFlow::startMeeting()
{
    // Idle and In are accepted; a start while opening, leaving or ending returns false and sends
    // nothing.
    if (m_state != eConference_Idle && m_state != eConference_In) {
        logger()->info(QStringLiteral("startMeeting::current conference state is not in or idle:%1")
                           .arg(int(m_state)));
        return false;
    }
    beginOpening(eOpen_Start);
    openOrWaitForLogin(eOpen_Start);
    return true;
}

// The conference id and password are kept for a join that waits for the login.
bool DovConferenceFlow::joinConference(const QString& confId, const QString& confPwd)
{
    logger()->debug(QStringLiteral("DovConferenceFlow::joinConference start"));
    // Join also accepts Starting, so it can take over a start still opening; beginOpening then
    // records Starting as the state to return to.
    if (m_state != eConference_Idle && m_state != eConference_Starting
        && m_state != eConference_In) {
        logger()->debug(QStringLiteral("DovConferenceFlow::joinConference is not eConference_In %1")
                            .arg(int(m_state)));
        logger()->info(
            QStringLiteral("joinConference::current conference state is not in or idle:%1")
                .arg(int(m_state)));
        return false;
    }
    beginOpening(eOpen_Join);
    DovAccountInfo* account = m_session->accountInfo();
    // Stored before any login so that openAfterLogin can still read them.
    account->setJoinConfId(confId);
    account->setJoinScreenPwd(confPwd);
    openOrWaitForLogin(eOpen_Join);
    return true;
}

void DovConferenceFlow::beginOpening(OpenMode mode)
{
    // takeBackOpening restores this state; a start from In that is taken back returns to In.
    m_stateBeforeOpen = m_state;
    updateConferenceState(mode == eOpen_Start ? eConference_Starting : eConference_Joining);
}

void DovConferenceFlow::openOrWaitForLogin(OpenMode mode)
{
    // When signed in, the SDK call goes out now; otherwise the mode waits, and a later call
    // overwrites an earlier waiting mode.
    if (m_session->ensureLogin())
        openPaasConference(mode);
    else
        m_openAfterLogin = mode;
}

void DovConferenceFlow::openAfterLogin()
{
    // Cleared first so a second signedIn does nothing; the open goes on only while the state still
    // matches the mode.
    const OpenMode waiting = m_openAfterLogin;
    m_openAfterLogin = eOpen_None;
    if (waiting == eOpen_Start && m_state == eConference_Starting) {
        DovAccountInfo* account = m_session->accountInfo();
        // A start that waited copies the shareUrl just set by the sign-in; conferenceOpened copies
        // it again once the meeting is open.
        account->setJoinShareUrl(account->shareUrl());
        openPaasConference(eOpen_Start);
    } else if (waiting == eOpen_Join && m_state == eConference_Joining) {
        openPaasConference(eOpen_Join);
    }
}

// A start or join that waited for the failed login goes back to idle.
void DovConferenceFlow::dropOpenAfterLogin()
{
    // With nothing waiting, a failed sign-in leaves the state untouched.
    if (m_openAfterLogin == eOpen_None)
        return;
    m_openAfterLogin = eOpen_None;
    // Goes to Idle, not to the state recorded by beginOpening.
    if (isOpening())
        updateConferenceState(eConference_Idle);
}

void DovConferenceFlow::takeBackOpening()
{
    // Outside Starting or Joining nothing changes.
    if (isOpening())
        updateConferenceState(m_stateBeforeOpen);
}

// Start opens the own screen's meeting, join the target screen's.
void DovConferenceFlow::openPaasConference(OpenMode mode)
{
    const bool start = mode == eOpen_Start;
    const DovAccountInfo* account = m_session->accountInfo();
    VokPaas::VokPaasInfo paasInfo;
    paasInfo.setAppid(m_config->privacyConfig()->appId());
    paasInfo.setUid(account->uid());
    paasInfo.setPhone(account->phone());
    // Example: uid "42", nickName "Ann", pic "a.png" gives "42:Ann:a.png" on a start; a join puts
    // meetingNickName in the middle.
    paasInfo.setNickName(QStringLiteral("%1:%2:%3")
                             .arg(account->uid(),
                                  start ? account->nickName() : account->meetingNickName(),
                                  account->pic()));
    paasInfo.setEmail(account->email());
    paasInfo.setServerId(account->serviceId());
    sdk()->setPaasInfo(paasInfo);

    VokPaas::MeetingInfo meeting;
    // A start opens the own screen with its password, a join the target set by joinConference.
    meeting.setConfId(start ? account->confId() : account->joinConfId());
    meeting.setConfPwd(start ? account->screenPwd() : account->joinScreenPwd());
    meeting.setNickName(account->meetingNickName());

    // The microphone and then the speaker are chosen before the SDK opens the meeting.
    selectAudioDevice(true);
    selectAudioDevice(false);
    if (start)
        sdk()->startMeeting(meeting);
    else
        sdk()->joinMeeting(meeting);
}

// The saved device when the system still has it, else the system's first.
void DovConferenceFlow::selectAudioDevice(bool microphone)
{
    const SettingConfig* settings = m_config->settingConfig();
    const QStringList devices = microphone ? sdk()->audioCaptrueDevices()
                                           : sdk()->audioOutputDevices();
    QString name = microphone ? settings->currentMic() : settings->currentAudio();
    // Example: saved microphone "USB" with devices {"A","B"} gives "A"; with no devices, value(0)
    // gives an empty string.
    if (name.isEmpty() || !devices.contains(name))
        name = devices.value(0);
    if (microphone) {
        sdk()->setCurrentAudioCaptrueDevice(name);
        logger()->info(
            QStringLiteral("DovConferenceFlow::selectAudioDevice setCurrentAudioCaptrueDevice %1")
                .arg(name));
    } else {
        sdk()->setCurrentAudioOuputDevice(name);
        logger()->info(
            QStringLiteral("DovConferenceFlow::selectAudioDevice setCurrentAudioOuputDevice %1")
                .arg(name));
    }
}

void DovConferenceFlow::reportMeeting(const QString& startORjoin)
{
    // Set before sending so the answer is matched to this opening; meetingError and takeBack clear
    // it.
    m_reportPending = true;
    m_screens->reportMeeting(startORjoin);
}

void DovConferenceFlow::meetingReported(const DovReply& reply)
{
    DovAccountInfo* account = m_session->accountInfo();
    // The token is taken from every report answer, even one that arrives too late.
    account->setToken(reply.text("token"));
    // An answer after the opening was dropped by an error or a failed report only updates the
    // token.
    if (!m_reportPending || !isOpening()) {
        logger()->info(
            QStringLiteral("DovConferenceFlow::meetingReported the meeting is no longer opening"));
        return;
    }
    m_reportPending = false;
    account->setScreenReportId(reply.text("screenReportId"));
    logger()->info(QStringLiteral("openConferenceSuccessed"));
    // conferenceOpened gives a started meeting confId equal to meetingConfId, so only a join of
    // another screen goes into the history.
    if (m_sqlite && account->confId() != account->meetingConfId()) {
        m_sqlite->saveScreenHistory(ScreenHistoryItem(
            account->uid().toInt(), account->joinScreenName(), account->meetingNickName()));
    }
    updateConferenceState(eConference_In);
    emit signal_openConferenceSuccessed();
}

// ---------------------------------------------------------------- closing

bool DovConferenceFlow::leaveConference()
{
    return close(eConference_Leaving);
}

bool DovConferenceFlow::endConference()
{
    return close(eConference_Ending);
}

bool DovConferenceFlow::endOrLeaveConference()
{
    // When the SDK marks this terminal as master the meeting is ended, otherwise it is left.
    return sdk()->meetingInfo().currentTerminalInfo().bMaster() ? endConference()
                                                                : leaveConference();
}

bool DovConferenceFlow::close(eConferenceState closing)
{
    const bool leaving = closing == eConference_Leaving;
    // Only a meeting in In can be closed; a second leave while Leaving returns false.
    if (m_state != eConference_In) {
        logger()->info(
            QStringLiteral("%1::current conference state is not in:%2")
                .arg(leaving ? QStringLiteral("leaveConference") : QStringLiteral("endConference"))
                .arg(int(m_state)));
        return false;
    }
    updateConferenceState(closing);
    // Started before the SDK call, so a close that the SDK never answers still reaches
    // completeClose after the interval.
    m_closeGuard.start();
    if (leaving)
        sdk()->exitMeeting();
    else
        sdk()->endMeeting();
    return true;
}

void DovConferenceFlow::reportConferenceEnd()
{
    // An empty report id means the opening was never reported, so there is nothing to end at the
    // server.
    if (m_session->accountInfo()->screenReportId().isEmpty()) {
        logger()->info(
            QStringLiteral("DovConferenceFlow::reportConferenceEnd no meeting was reported"));
        return;
    }
    // Set before sending so conferenceLeft and conferenceLost wait for this answer instead of
    // closing again.
    m_endReportPending = true;
    m_screens->reportConferenceEnd();
}

void DovConferenceFlow::setCloseGuardInterval(int ms)
{
    m_closeGuard.setInterval(ms);
}

void DovConferenceFlow::closeGuardExpired()
{
    // A guard that fires after the close completed, or during a new opening, is ignored.
    if (m_state != eConference_Leaving && m_state != eConference_Ending)
        return;
    logger()->warn(QStringLiteral(
        "DovConferenceFlow::closeGuardExpired leaving the meeting got no answer; it is left"));
    completeClose();
}

void DovConferenceFlow::completeClose()
{
    // Read before the state becomes Idle; it picks which signal follows.
    const bool ended = m_state == eConference_Ending;
    DovAccountInfo* account = m_session->accountInfo();
    m_closeGuard.stop();
    m_endReportPending = false;
    // The meeting nickname falls back to the account's nickname, and the report id is dropped so
    // no later close sends an end report for this meeting.
    account->setMeetingNickName(account->nickName());
    account->setScreenReportId(QString());
    updateConferenceState(eConference_Idle);
    if (ended)
        emit signal_endConferenceSuccesed();
    else
        emit signal_exitConferenceSuccessed();
}

void DovConferenceFlow::reportConferenceEndOrClose()
{
    // Without a reported meeting the close completes now; otherwise the end report's answer
    // completes it.
    if (m_session->accountInfo()->screenReportId().isEmpty())
        completeClose();
    else
        reportConferenceEnd();
}

// ---------------------------------------------------------------- the SDK's events

void DovConferenceFlow::meetingError(VokPaas::eMeetingError error)
{
    const eConferenceState state = m_state;
    // A lost stack connection while In, Leaving or Ending is handled as a lost conference, which
    // emits the error itself.
    if (error == VokPaas::eMeetingError_StackConnectError
        && (state == eConference_In || state == eConference_Leaving
            || state == eConference_Ending)) {
        conferenceLost();
        return;
    }
    // These errors end an opening at Idle; outside an opening they only reach listeners.
    switch (int(error)) {
    case 2:
    case 3:
    case VokPaas::eMeetingError_ServerConnetError:
    case VokPaas::eMeetingError_NetworkError:
    case VokPaas::eMeetingError_ServerReplyIllegal:
    case VokPaas::eMeetingError_ServerReplyInvalid:
    case VokPaas::eMeetingError_RelayMCAddrIsEmpty:
    case VokPaas::eMeetingError_OpenConferenceError:
    case VokPaas::eMeetingError_JoinChairFirst:
        if (isOpening()) {
            // Clearing the waiting mode and the report flag makes a later signedIn or report
            // answer do nothing.
            m_openAfterLogin = eOpen_None;
            m_reportPending = false;
            updateConferenceState(eConference_Idle);
        }
        break;
    default:
        break;
    }
    emit signal_meetingError(error);
}

// The conference is gone: what is left of it is released, and the user hears of the loss
// while the meeting windows still show it. The meeting ends for this terminal after that:
// when the end report of a reported meeting has its answer, else at once.
void DovConferenceFlow::conferenceLost()
{
    // From In this starts the SDK leave and the guard; in Leaving or Ending the state is kept.
    if (m_state == eConference_In)
        leaveConference();
    // Example: a reported meeting sets m_endReportPending here, so the close waits for the end
    // answer; with no report id nothing is sent and completeClose runs below.
    if (!m_endReportPending)
        reportConferenceEnd();
    emit signal_meetingError(VokPaas::eMeetingError_StackConnectError);
    if (!m_endReportPending)
        completeClose();
}

void DovConferenceFlow::conferenceOpened()
{
    const eConferenceState state = m_state;
    // The state is read before the report flag and ids change; outside an opening the event is
    // ignored.
    if (!isOpening())
        return;
    const VokPaas::MeetingInfo& meeting = sdk()->meetingInfo();
    DovAccountInfo* account = m_session->accountInfo();
    // The SDK's ids describe the meeting actually open, for a start and a join alike.
    account->setMeetingConfId(meeting.confId());
    account->setMeetingConfPwd(meeting.confPwd());
    if (state == eConference_Starting) {
        account->setConfId(meeting.confId());
        account->setScreenPwd(meeting.confPwd());
        account->setJoinScreenName(account->screenName());
        account->setJoinShareUrl(account->shareUrl());
    }
    // A report id belongs to the meeting it was made for.
    account->setScreenReportId(QString());
    // The state stays Starting or Joining until meetingReported sets In.
    reportMeeting(state == eConference_Joining ? QStringLiteral("0") : QStringLiteral("1"));
}

// In a meeting that this terminal did not ask to leave, the meeting was ended for all.
void DovConferenceFlow::conferenceExited()
{
    if (m_state == eConference_In) {
        // Unlike conferenceLeft, this path sends no end report.
        updateConferenceState(eConference_Idle);
        emit signal_endConferenceSuccesed();
        return;
    }
    // From Leaving or Ending this is the SDK's answer to this terminal's own exit.
    conferenceLeft("onExitConferenceSuccessed");
}

void DovConferenceFlow::conferenceClosed()
{
    conferenceLeft("onCloseConferenceSuccessed");
}

void DovConferenceFlow::conferenceLeft(const char* event)
{
    switch (m_state) {
    case eConference_In:
    case eConference_Leaving:
    case eConference_Ending:
        // A pending end report already owns the close, so a second report is not sent.
        if (!m_endReportPending)
            reportConferenceEndOrClose();
        break;
    default:
        logger()->info(QStringLiteral("DovConferenceFlow::conferenceLeft %1 outside a meeting")
                           .arg(QLatin1String(event)));
        break;
    }
}

// ---------------------------------------------------------------- the reports' answers

bool DovConferenceFlow::takeReply(RestfulConfig::eFuncType type, const DovReply& reply)
{
    if (type == RestfulConfig::eFunc_Dov_ReportMeeting) {
        meetingReported(reply);
    } else if (type == RestfulConfig::eFunc_Dov_ScreenEnd) {
        // Every end answer carries a new token, taken even when no close is waiting.
        m_session->accountInfo()->setToken(reply.text("token"));
        // Only a close waiting on this answer completes; after the guard already completed it, the
        // answer does nothing more.
        if (m_endReportPending)
            completeClose();
    }
    return true;
}

// A failed meeting report leaves the SDK's meeting; a failed end report completes the
// close all the same.
void DovConferenceFlow::takeBack(RestfulConfig::eFuncType type)
{
    // The meeting opened in the SDK but never reported is left, and only the state change to Idle
    // reaches listeners.
    if (type == RestfulConfig::eFunc_Dov_ReportMeeting && m_reportPending) {
        m_reportPending = false;
        sdk()->exitMeeting();
        updateConferenceState(eConference_Idle);
    } else if (type == RestfulConfig::eFunc_Dov_ScreenEnd && m_endReportPending) {
        completeClose();
    }
}

// The reports have no failure signals of their own.
void DovConferenceFlow::reportRefusal(RestfulConfig::eFuncType, const QString&, const QString&) { }
