/*
 * Implements the controller by building its parts and forwarding to them. The constructor builds
 * the REST client, the session, the screen requests and the conference flow, registers the types
 * that cross queued connections, and points the reply router at the parts. It then turns the
 * parts' signals into the controller's own and makes itself the SDK's event receiver. Each REST
 * outcome (answer, failure, time-out) goes to the router. Login and user requests go to the
 * session, screen and version requests to the screen part, and meeting control to the flow or
 * straight to the SDK singleton.
 */
#include "controller/DovControl.h"

#include "config/ConfigManage.h"
#include "config/PrivacyConfig.h"
#include "config/VersionConfig.h"
#include "controller/DovExcludedWindowsProvider.h"

#include "I420VideoFrame.h"
#include "VokLogManage.h"
#include "VokPaasSDK.h"
#include "VokUtils.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

Vok::VokLogManage* logger()
{
    return Vok::VokLogManage::instance();
}

VokPaas::VokPaasSDK* sdk()
{
    return VokPaas::VokPaasSDK::instance();
}

// A verification code's request: for a password reset (0) or for a registration (1).
DovRestful::FormItems codeForm(const QString& phone, bool forRegistration)
{
    // Both code requests send the same function type and differ only in reqType: getVerifyCode
    // passes false and sends "0", while getRegisterVerifyCode passes true and sends "1".
    return {
        {QStringLiteral("phone"), phone},
        {QStringLiteral("reqType"), forRegistration ? QStringLiteral("1") : QStringLiteral("0")}};
}

} // namespace

// Members are built in the header's declaration order, not the order of this list. m_restful comes
// before the session and screens that take its address, the session comes before m_screens reads
// its account record, and m_flow comes after both parts it is given. Reordering the members in the
// header would hand a part a pointer to an object not yet constructed.
DovControl::DovControl(ConfigManage* config, QObject* parent)
    : QObject(parent)
    , m_config(config)
    , m_restful(config)
    , m_session(&m_restful, config)
    , m_screens(&m_restful, m_session.accountInfo(), config)
    , m_flow(&m_session, &m_screens, config)
    , m_meetingState(sdk())
{
    // These names are the strings the signals' signatures use. A queued connection or a QVariant
    // carrying one of these types needs its registration, and the name must match the signature's
    // spelling exactly (for example "DovControl::eConferenceState").
    qRegisterMetaType<DovControl::eConferenceState>("DovControl::eConferenceState");
    qRegisterMetaType<DovControl::eLoginState>("DovControl::eLoginState");
    qRegisterMetaType<DovControl::eDovError>("DovControl::eDovError");
    qRegisterMetaType<RestfulConfig::eFuncType>("RestfulConfig::eFuncType");
    qRegisterMetaType<VokPaas::eMeetingError>("VokPaas::eMeetingError");
    qRegisterMetaType<VokPaas::eProjectingState>("VokPaas::eProjectingState");
    qRegisterMetaType<VokPaas::eTerminalState>("VokPaas::eTerminalState");
    qRegisterMetaType<VokPaas::TerminalInfo>("VokPaas::TerminalInfo");
    qRegisterMetaType<QMap<int, VokPaas::TerminalInfo>>("QMap<int,VokPaas::TerminalInfo>");
    qRegisterMetaType<VokPaas::VokPaasMarkInfo>("VokPaas::VokPaasMarkInfo");
    qRegisterMetaType<UserRegInfo>("UserRegInfo");
    qRegisterMetaType<VersionInfo>("VersionInfo");
    qRegisterMetaType<DovRequest>("DovRequest");
    qRegisterMetaType<DovRequestOutcome>("DovRequestOutcome");
    // Frame notices reach receivers on other threads queued; only the notice is usable then.
    qRegisterMetaType<unsigned char*>("unsigned char*");
    qRegisterMetaType<webrtc::I420VideoFrame*>("webrtc::I420VideoFrame*");
    // The meeting state hears of every meeting event before anyone else.
    m_meetingState.follow(this);

    // Each answer goes to the part whose flow takes its type (the request table says which).
    m_router.setHandler(DovRequestTable::ePart_Session, &m_session);
    m_router.setHandler(DovRequestTable::ePart_Screens, &m_screens);
    m_router.setHandler(DovRequestTable::ePart_Conference, &m_flow);
    // A failed screen lookup made during a start or join sends the flow back to the state it held
    // before opening.
    connect(&m_screens, &DovScreenRequests::openingLookupFailed, &m_flow,
            &DovConferenceFlow::takeBackOpening);
    relayPartSignals();

    // From here on the SDK calls this object's on... overrides; the destructor clears this pointer
    // again.
    sdk()->setCallBack(this);
    // The three ways a REST request ends each reach one slot, and each slot only hands the request
    // on to the router.
    connect(&m_restful, &DovRestful::signal_requestReplied, this,
            &DovControl::slot_onRestfulReplay);
    connect(&m_restful, &DovRestful::signal_requestFailed, this, &DovControl::slot_onRestfulError);
    connect(&m_restful, &DovRestful::signal_requestTimedOut, this,
            &DovControl::slot_restfulReplayTimeOUt);
}

// The program's controller lives until the process ends; one made for a shorter time
// stops receiving the meeting SDK's events when it goes.
DovControl::~DovControl()
{
    sdk()->setCallBack(nullptr);
}

// Signal-to-signal connections re-emit each part's signal from the controller with the same
// arguments, so the windows connect only to DovControl. A new part signal needs a matching signal
// in DovControl.h and a connect here, or nothing outside hears it.
void DovControl::relayPartSignals()
{
    using S = DovAccountSession;
    connect(&m_session, &S::LoginStateChanged, this, &DovControl::LoginStateChanged);
    connect(&m_session, &S::signal_tempUserSuccessed, this, &DovControl::signal_tempUserSuccessed);
    connect(&m_session, &S::signal_loginSuccessed, this, &DovControl::signal_loginSuccessed);
    connect(&m_session, &S::signal_loginFailed, this, &DovControl::signal_loginFailed);
    connect(&m_session, &S::signal_logoutSuccessed, this, &DovControl::signal_logoutSuccessed);
    connect(&m_session, &S::signal_RegistUserSuccess, this, &DovControl::signal_RegistUserSuccess);
    connect(&m_session, &S::signal_RegistUserFailed, this, &DovControl::signal_RegistUserFailed);
    connect(&m_session, &S::signal_getVerifyCodesuccess, this,
            &DovControl::signal_getVerifyCodesuccess);
    connect(&m_session, &S::signal_getVerifyCodeFailed, this,
            &DovControl::signal_getVerifyCodeFailed);
    connect(&m_session, &S::signal_ResetPasswordSuccess, this,
            &DovControl::signal_ResetPasswordSuccess);
    connect(&m_session, &S::signal_ResetPasswordFailed, this,
            &DovControl::signal_ResetPasswordFailed);
    connect(&m_session, &S::signal_userInfoSuccess, this, &DovControl::signal_userInfoSuccess);
    connect(&m_session, &S::signal_userInfoFailed, this, &DovControl::signal_userInfoFailed);
    connect(&m_session, &S::signal_updateUserInformationSuccess, this,
            &DovControl::signal_updateUserInformationSuccess);
    connect(&m_session, &S::signal_updateUserInformationFailed, this,
            &DovControl::signal_updateUserInformationFailed);
    connect(&m_session, &S::signal_userFeedbackSuccess, this,
            &DovControl::signal_userFeedbackSuccess);
    connect(&m_session, &S::signal_userFeedbackFailed, this,
            &DovControl::signal_userFeedbackFailed);
    connect(&m_session, &S::signal_updateTokenSuccess, this,
            &DovControl::signal_updateTokenSuccess);
    connect(&m_session, &S::signal_updateTokenFailed, this, &DovControl::signal_updateTokenFailed);

    using R = DovScreenRequests;
    connect(&m_screens, &R::signal_screenConfIdSuccessed, this,
            &DovControl::signal_screenConfIdSuccessed);
    connect(&m_screens, &R::signal_updateScreenInformationSuccess, this,
            &DovControl::signal_updateScreenInformationSuccess);
    connect(&m_screens, &R::signal_updateScreenInformationFailed, this,
            &DovControl::signal_updateScreenInformationFailed);
    connect(&m_screens, &R::signal_screenInfoSuccess, this, &DovControl::signal_screenInfoSuccess);
    connect(&m_screens, &R::signal_screenInfoFailed, this, &DovControl::signal_screenInfoFailed);
    connect(&m_screens, &R::signal_screenlinkInfoSuccess, this,
            &DovControl::signal_screenlinkInfoSuccess);
    connect(&m_screens, &R::signal_CheckVersionSuccess, this,
            &DovControl::signal_CheckVersionSuccess);
    connect(&m_screens, &R::signal_CheckVersionFailed, this,
            &DovControl::signal_CheckVersionFailed);

    using F = DovConferenceFlow;
    connect(&m_flow, &F::ConferenceStateChanged, this, &DovControl::ConferenceStateChanged);
    connect(&m_flow, &F::signal_openConferenceSuccessed, this,
            &DovControl::signal_openConferenceSuccessed);
    connect(&m_flow, &F::signal_exitConferenceSuccessed, this,
            &DovControl::signal_exitConferenceSuccessed);
    connect(&m_flow, &F::signal_endConferenceSuccesed, this,
            &DovControl::signal_endConferenceSuccesed);
    connect(&m_flow, &F::signal_meetingError, this, &DovControl::signal_meetingError);

    connect(&m_router, &DovReplyRouter::signal_DovError, this, &DovControl::signal_DovError);
    connect(&m_router, &DovReplyRouter::signal_DovTimeout, this, &DovControl::signal_DovTimeout);
    connect(&m_router, &DovReplyRouter::signal_requestEnded, this,
            &DovControl::signal_requestEnded);
}

void DovControl::setParameter(VokParameter* parameter)
{
    m_session.setParameter(parameter);
}

void DovControl::setScreenHistory(DovSqlite* sqlite)
{
    // The session and the flow both write to the same history store.
    m_session.setScreenHistory(sqlite);
    m_flow.setScreenHistory(sqlite);
}

// ---------------------------------------------------------------- state and record

DovAccountInfo* DovControl::accountInfo()
{
    return m_session.accountInfo();
}

DovAccountInfo& DovControl::setAccountInfo(const DovAccountInfo& info)
{
    // Assigns into the session's own record and returns it. A pointer taken earlier from
    // accountInfo() still refers to this same object and sees the new values.
    return *m_session.accountInfo() = info;
}

DovControl::eConferenceState DovControl::conferenceState() const
{
    return m_flow.conferenceState();
}

void DovControl::updateConferenceState(eConferenceState state)
{
    m_flow.updateConferenceState(state);
}

DovControl::eLoginState DovControl::loginState() const
{
    return m_session.loginState();
}

void DovControl::setLoginState(eLoginState state)
{
    m_session.setLoginState(state);
}

// ---------------------------------------------------------------- login and user module

bool DovControl::ensureLogin()
{
    return m_session.ensureLogin();
}

DovRequest DovControl::loginTempUser()
{
    return m_session.loginTempUser();
}

DovRequest DovControl::login(QString account, QString pwd)
{
    return m_session.login(account, pwd);
}

void DovControl::logout()
{
    m_session.logout();
}

// The user module's requests: each method builds its form, the session sends it.
DovRequest DovControl::registUser(UserRegInfo info)
{
    // The account field is filled from the phone number. The password is hashed here with
    // StringToMD5, unlike updateUserInformation, which sends it as given.
    return m_session.send(RestfulConfig::eFunc_Dov_Register,
                          {{QStringLiteral("account"), info.phone()},
                           {QStringLiteral("nickName"), info.nickName()},
                           {QStringLiteral("verifyCode"), info.verifyCode()},
                           {QStringLiteral("email"), info.email()},
                           {QStringLiteral("pwd"), StringToMD5(info.password())},
                           {QStringLiteral("pic"), info.pic()}});
}

DovRequest DovControl::getVerifyCode(const QString& phone)
{
    return m_session.send(RestfulConfig::eFunc_Dov_SendCode, codeForm(phone, false));
}

DovRequest DovControl::getRegisterVerifyCode(const QString& phone)
{
    return m_session.send(RestfulConfig::eFunc_Dov_SendCode, codeForm(phone, true));
}

DovRequest DovControl::resetPassword(const QString& phone, const QString& verifyCode,
                                     const QString& pwd)
{
    // The new password is hashed the same way as at registration before it is sent.
    return m_session.send(RestfulConfig::eFunc_Dov_ResetPwd,
                          {{QStringLiteral("phone"), phone},
                           {QStringLiteral("verifyCode"), verifyCode},
                           {QStringLiteral("pwd"), StringToMD5(pwd)}});
}

DovRequest DovControl::userInfo()
{
    // The uid is read from the session's account record at the moment of the call. This and the
    // next three requests go through sendSigned, while registration, codes and reset go through
    // send.
    return m_session.sendSigned(RestfulConfig::eFunc_Dov_UserInfo,
                                {{QStringLiteral("uid"), accountInfo()->uid()}});
}

// The profile page hands the password over already hashed.
DovRequest DovControl::updateUserInformation(UserRegInfo info)
{
    return m_session.sendSigned(RestfulConfig::eFunc_Dov_UpdateUser,
                                {{QStringLiteral("pwd"), info.password()},
                                 {QStringLiteral("nickName"), info.nickName()},
                                 {QStringLiteral("email"), info.email()}});
}

DovRequest DovControl::userFeedback(const QString& text)
{
    return m_session.sendSigned(RestfulConfig::eFunc_Dov_Feedback,
                                {{QStringLiteral("feedback"), text}});
}

DovRequest DovControl::updateToken()
{
    // The token refresh sends an empty form.
    return m_session.sendSigned(RestfulConfig::eFunc_Dov_UpdateToken, {});
}

// ---------------------------------------------------------------- screen and version

DovRequest DovControl::checkVersion(QString versionNum, QString clientType)
{
    return m_screens.checkVersion(versionNum, clientType);
}

void DovControl::reportMeeting(QString startORjoin)
{
    m_flow.reportMeeting(startORjoin);
}

DovRequest DovControl::updateScreenInformation(QString screenName, QString screenPwd)
{
    return m_screens.updateScreenInformation(screenName, screenPwd);
}

DovRequest DovControl::screenInfo()
{
    return m_screens.screenInfo();
}

DovRequest DovControl::screenLinkInfo(QString screenId)
{
    return m_screens.screenLinkInfo(screenId);
}

void DovControl::reportConferenceEnd()
{
    m_flow.reportConferenceEnd();
}

// A lookup sent while a start or join is under way is part of it.
DovRequest DovControl::screenConfId(QString screenName)
{
    // isOpening() tells the screen part whether this lookup belongs to a start or join under way.
    // Only such a lookup, if it fails, leads to takeBackOpening through the connection made in the
    // constructor.
    return m_screens.screenConfId(screenName, m_flow.isOpening());
}

void DovControl::initVersion()
{
    // The version is the build-time LUMADOCK_VERSION macro, stored in the version config as the
    // current one.
    m_config->versionConfig()->setCurrentVersion(QStringLiteral(LUMADOCK_VERSION));
}

// ---------------------------------------------------------------- answers

void DovControl::slot_onRestfulReplay(DovRequest request, QJsonDocument doc)
{
    // The router finds the part whose request this is, hands it the answer, and reports the
    // outcome with the request.
    m_router.replied(request, doc);
}

void DovControl::slot_onRestfulError(DovRequest request)
{
    m_router.requestFailed(request);
}

void DovControl::slot_restfulReplayTimeOUt(DovRequest request)
{
    m_router.requestTimedOut(request);
}

// ---------------------------------------------------------------- meeting control

bool DovControl::startMeeting()
{
    return m_flow.startMeeting();
}

bool DovControl::joinConference(QString confId, QString confPwd)
{
    return m_flow.joinConference(confId, confPwd);
}

bool DovControl::leaveConference()
{
    return m_flow.leaveConference();
}

bool DovControl::endConference()
{
    return m_flow.endConference();
}

bool DovControl::endOrLeaveConference()
{
    return m_flow.endOrLeaveConference();
}

void DovControl::setCloseGuardInterval(int ms)
{
    m_flow.setCloseGuardInterval(ms);
}

bool DovControl::applyShare(WId window)
{
    // Sharing can be asked for only while in the conference. In any other state the numeric state
    // is logged and false returned without calling the SDK.
    if (conferenceState() != eConference_In) {
        logger()->info(QStringLiteral("applyShare::current conference state is not in:%1")
                           .arg(int(conferenceState())));
        return false;
    }
    sdk()->applySharing(window);
    // True means only that the request went to the SDK. Whether it was accepted arrives later
    // through onApplyShareReply.
    return true;
}

// Capture leaves the share overlay's own windows out, by their ids of this moment.
void DovControl::onApplyShareReply(bool accepted, const QString& text)
{
    // The capture interval and the excluded windows are set only for an accepted share with a
    // provider registered. The reply is signalled in every case.
    if (accepted && m_excludedWindowsProvider) {
        sdk()->setCaptureInterval(m_config->privacyConfig()->captureInterval());
        sdk()->setExcludedWindow(m_excludedWindowsProvider->excludedWindows());
    }
    emit signal_applyShareReply(accepted, text);
}

void DovControl::setExcludedWindowsProvider(DovExcludedWindowsProvider* provider)
{
    m_excludedWindowsProvider = provider;
}

void DovControl::removeExcludedWindowsProvider(DovExcludedWindowsProvider* provider)
{
    // Clears only when the caller is the registered provider, so a provider leaving after a newer
    // one registered does not remove the newer one.
    if (m_excludedWindowsProvider == provider)
        m_excludedWindowsProvider = nullptr;
}

bool DovControl::inviteOther()
{
    const DovAccountInfo* account = accountInfo();
    // The meeting nickname wins; the account's nickname is used only when it is empty. The invite
    // text goes to the clipboard and the method always returns true.
    QString nickName = account->meetingNickName();
    if (nickName.isEmpty())
        nickName = account->nickName();
    QGuiApplication::clipboard()->setText(m_config->privacyConfig()->inviteText(
        nickName, account->joinScreenName(), account->meetingConfPwd(), account->joinShareUrl()));
    return true;
}

bool DovControl::pauseShare()
{
    return sdk()->pauseShare();
}

bool DovControl::restoreShare()
{
    return sdk()->restoreShare();
}

bool DovControl::stopSharing()
{
    return sdk()->stopSharing();
}

void DovControl::replySharingApply(bool agree, const QString& text)
{
    sdk()->replySharingApply(agree, text);
}

bool DovControl::setAllTerminalMute(bool mute)
{
    return sdk()->setAllTerminalMute(mute);
}

bool DovControl::setTerminalMute(int terminalId, bool mute)
{
    return sdk()->setTerminalMute(terminalId, mute);
}

bool DovControl::setCameraOn(bool on)
{
    return sdk()->setCameraOn(on);
}

bool DovControl::setHandup(bool up)
{
    return sdk()->setHandup(up);
}

void DovControl::setTerminalName(const QString& name)
{
    sdk()->setTerminalName(name);
}

void DovControl::transferMaster(int terminalId)
{
    sdk()->transferMaster(terminalId);
}

void DovControl::setSpeakerLevel(int level)
{
    sdk()->setSpeakerLevel(level);
}

bool DovControl::startTestSpeaker(const QString& device, const QString& file, int loop)
{
    return sdk()->startTestSpeaker(device, file, loop);
}

bool DovControl::stopTestSpeaker(const QString& device)
{
    return sdk()->stopTestSpeaker(device);
}

bool DovControl::startTestMic(const QString& device, int* level, int* peak, void* user)
{
    return sdk()->startTestMic(device, level, peak, user);
}

bool DovControl::stopTestMic(const QString& device)
{
    return sdk()->stopTestMic(device);
}

void DovControl::setScreenResolution(int width, int height)
{
    sdk()->setScreenResolution(width, height);
}

bool DovControl::addScreenLabel(int terminalId, const VokPaas::VokPaasMarkInfo& mark)
{
    return sdk()->addScreenLabel(terminalId, mark);
}

QStringList DovControl::audioCaptrueDevices() const
{
    return sdk()->audioCaptrueDevices();
}

QStringList DovControl::audioOutputDevices() const
{
    return sdk()->audioOutputDevices();
}

void DovControl::setCurrentAudioCaptrueDevice(const QString& name)
{
    // The plain setter is used when idle and the in-conference setter while in the conference. In
    // any other state (opening, leaving, ending) the choice is dropped without effect.
    if (conferenceState() == eConference_Idle)
        sdk()->setCurrentAudioCaptrueDevice(name);
    else if (conferenceState() == eConference_In)
        sdk()->setCurrentAudioCaptrueDeviceConference_In(name);
}

void DovControl::setCurrentAudioOuputDevice(const QString& name)
{
    // Same state rule as for the capture device: idle uses the plain setter, in the conference the
    // in-conference one, otherwise nothing is set.
    if (conferenceState() == eConference_Idle)
        sdk()->setCurrentAudioOuputDevice(name);
    else if (conferenceState() == eConference_In)
        sdk()->setCurrentAudioOuputDeviceConference_In(name);
}

VokPaas::MeetingInfo DovControl::meetingInfo() const
{
    return sdk()->meetingInfo();
}

VokPaas::eProjectingState DovControl::projectingState() const
{
    // The projecting state, the host and this terminal come from the meeting state, which follows
    // the SDK's events.
    return m_meetingState.projectingState();
}

VokPaas::TerminalInfo DovControl::masterTerminalInfo() const
{
    return m_meetingState.terminal(m_meetingState.hostId());
}

VokPaas::TerminalInfo DovControl::projectorTerminalInfo() const
{
    // The projector is looked up in the SDK's own meeting record rather than in the meeting state.
    const VokPaas::MeetingInfo& meeting = sdk()->meetingInfo();
    return meeting.terminalInfo(meeting.projectorId());
}

VokPaas::TerminalInfo DovControl::currentTerminalInfo() const
{
    return m_meetingState.terminal(m_meetingState.ownId());
}

DovMeetingState* DovControl::meetingState()
{
    return &m_meetingState;
}

// ---------------------------------------------------------------- the meeting's course

void DovControl::onMeetingError(VokPaas::eMeetingError error)
{
    // The four events that change the conference state (error, opened, exited, closed) go to the
    // flow. The flow moves the state and emits the controller's signals through relayPartSignals.
    m_flow.meetingError(error);
}

void DovControl::onOpenConferenceSuccessed()
{
    m_flow.conferenceOpened();
}

void DovControl::onExitConferenceSuccessed()
{
    m_flow.conferenceExited();
}

void DovControl::onCloseConferenceSuccessed()
{
    m_flow.conferenceClosed();
}
