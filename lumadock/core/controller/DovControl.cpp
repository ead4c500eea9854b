#include "controller/DovControl.h"

#include "config/ConfigManage.h"
#include "config/PrivacyConfig.h"
#include "config/SettingConfig.h"
#include "config/UserConfig.h"
#include "config/VersionConfig.h"
#include "controller/DovExcludedWindowsProvider.h"
#include "controller/DovFrameSink.h"
#include "history/DovSqlite.h"

#include "I420VideoFrame.h"
#include "Log4Qt/Logger.h"
#include "VokLogManage.h"
#include "VokParameter.h"
#include "VokPaasSDK.h"
#include "VokUtils.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>

#include <algorithm>

namespace {

using Type = RestfulConfig::eFuncType;

// A leave or end that neither the meeting SDK nor the end report answers is completed
// after this long.
const int kCloseGuardMs = 15000;
const QString kOk = QStringLiteral("200");

Vok::VokLogManage* logger()
{
    return Vok::VokLogManage::instance();
}

VokPaas::VokPaasSDK* sdk()
{
    return VokPaas::VokPaasSDK::instance();
}

// A reply value as text, whether the service sent it as a string or a number.
QString text(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isDouble())
        return value.toVariant().toString();
    return value.toString();
}

QJsonObject child(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toObject();
}

bool isUserModule(Type type)
{
    return type >= RestfulConfig::eFunc_Dov_TmpUser && type <= RestfulConfig::eFunc_Dov_ResetPwd;
}

bool isScreenModule(Type type)
{
    return type >= RestfulConfig::eFunc_Dov_ReportMeeting
           && type <= RestfulConfig::eFunc_Dov_ScreenConfId;
}

// The longest text the program keeps from a reply field: names as the windows show them,
// everything else (ids, tokens, passwords, addresses, descriptions) a few KB. A reply
// with a longer one is not taken.
const int kNameChars = 64;
const int kTextChars = 4096;

struct FieldBound
{
    const char* object; // the member object the field lies in; null for the reply itself
    const char* key;
    int maxChars;
};

const FieldBound kFieldBounds[] = {
    {nullptr, "respCode", kNameChars},
    {nullptr, "codeDesc", kTextChars},
    {nullptr, "token", kTextChars},
    {nullptr, "verifyCode", kNameChars},
    {nullptr, "screenReportId", kTextChars},
    {"user", "uid", kTextChars},
    {"user", "phone", kNameChars},
    {"user", "serviceId", kTextChars},
    {"user", "email", kTextChars},
    {"user", "nickName", kNameChars},
    {"user", "pic", kNameChars},
    {"screen", "shareUrl", kTextChars},
    {"screen", "confId", kTextChars},
    {"screen", "PaaSConfID", kTextChars},
    {"screen", "screenName", kNameChars},
    {"screen", "screenPwd", kTextChars},
    {"screen", "ownerNickname", kNameChars},
    {"screen", "screenOwnerNickName", kNameChars},
    {"version", "versionNum", kNameChars},
    {"version", "downloadUrl", kTextChars},
    {"version", "updateLog", kTextChars},
    {"version", "releaseDate", kNameChars},
    {"version", "isForce", kNameChars},
};

// The first field of the reply longer than its bound, as "object/key (n characters)";
// empty when every field is within its bound.
QString overlongField(const QJsonObject& reply)
{
    for (const FieldBound& bound : kFieldBounds) {
        const QJsonObject object = bound.object ? child(reply, bound.object) : reply;
        const int length = text(object, bound.key).size();
        if (length > bound.maxChars)
            return QStringLiteral("%1%2 (%3 characters)")
                .arg(bound.object ? QLatin1String(bound.object) + QLatin1Char('/') : QString(),
                     QLatin1String(bound.key))
                .arg(length);
    }
    return QString();
}

// The screen lookups' answer for "no screen of that name" and "no screen of that id".
bool isUnknownScreen(const QString& code)
{
    return code == QLatin1String("30003") || code == QLatin1String("30008");
}

} // namespace

DovControl::DovControl(ConfigManage* config, QObject* parent)
    : QObject(parent)
    , m_restful(config)
    , m_config(config)
{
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
    // Frame notices reach receivers on other threads queued; only the notice is usable then.
    qRegisterMetaType<unsigned char*>("unsigned char*");
    qRegisterMetaType<webrtc::I420VideoFrame*>("webrtc::I420VideoFrame*");

    m_closeGuard.setSingleShot(true);
    m_closeGuard.setInterval(kCloseGuardMs);
    connect(&m_closeGuard, &QTimer::timeout, this, &DovControl::slot_closeGuardExpired);

    sdk()->setCallBack(this);
    connect(&m_restful, &DovRestful::signal_restfulReplay, this, &DovControl::slot_onRestfulReplay);
    connect(&m_restful, &DovRestful::signal_restfulReplayError, this,
            &DovControl::slot_onRestfulError);
    connect(&m_restful, &DovRestful::signal_restfulReplayTimeOUt, this,
            &DovControl::slot_restfulReplayTimeOUt);
}

// The program's controller lives until the process ends; one made for a shorter time
// stops receiving the meeting SDK's events when it goes.
DovControl::~DovControl()
{
    sdk()->setCallBack(nullptr);
}

void DovControl::setParameter(VokParameter* parameter)
{
    m_parameter = parameter;
}

void DovControl::setScreenHistory(DovSqlite* sqlite)
{
    m_sqlite = sqlite;
}

// ---------------------------------------------------------------- state and record

DovAccountInfo* DovControl::accountInfo()
{
    return &m_accountInfo;
}

DovAccountInfo& DovControl::setAccountInfo(const DovAccountInfo& info)
{
    m_accountInfo = info;
    return m_accountInfo;
}

DovControl::eConferenceState DovControl::conferenceState() const
{
    return m_conferenceState;
}

void DovControl::updateConferenceState(eConferenceState state)
{
    if (state == m_conferenceState)
        return;
    m_conferenceState = state;
    if (state == eConference_Idle)
        m_projectorId.store(0);
    logger()->info(QStringLiteral("DovControl::updateConferenceState %1").arg(int(state)));
    emit ConferenceStateChanged(state);
}

DovControl::eLoginState DovControl::loginState() const
{
    return m_loginState;
}

void DovControl::setLoginState(eLoginState state)
{
    if (state == m_loginState)
        return;
    m_loginState = state;
    emit LoginStateChanged(state);
}

bool DovControl::isFailureOf(RestfulConfig::eFuncType type) const
{
    return m_failingRequest == int(type);
}

// ---------------------------------------------------------------- login and user module

bool DovControl::ensureLogin()
{
    switch (m_loginState) {
    case eLogin_Logined:
    case eLogin_Other:
        return true;
    case eLogin_TmpUserSent:
    case eLogin_LoginSent:
        return false;
    case eLogin_None:
        break;
    }
    if (m_parameter && !m_parameter->getUsername().isEmpty()
        && !m_parameter->getPassword().isEmpty()) {
        login(m_parameter->getUsername(), m_parameter->getPassword());
        return false;
    }
    UserConfig* store = m_config->userConfig();
    if (!store->isRegister()) {
        loginTempUser();
        return false;
    }
    if (store->secretsLoaded()) {
        sendSavedLogin();
        return false;
    }
    // The saved password is still being read from the secret store.
    setLoginState(eLogin_LoginSent);
    m_secretsWait = connect(store, &UserConfig::signal_secretsLoaded, this, [this] {
        disconnect(m_secretsWait);
        sendSavedLogin();
    });
    return false;
}

// A registered user without a saved password signs in as the temporary user: a login
// with an empty password cannot succeed.
void DovControl::sendSavedLogin()
{
    const UserConfig* store = m_config->userConfig();
    if (store->isRegister() && !store->account().isEmpty() && !store->password().isEmpty())
        login(store->account(), store->password());
    else
        loginTempUser();
}

void DovControl::loginTempUser()
{
    disconnect(m_secretsWait);
    setLoginState(eLogin_TmpUserSent);
    send(RestfulConfig::eFunc_Dov_TmpUser,
         {{QStringLiteral("uid"), m_config->userConfig()->tmpUid()}});
}

// The account is saved at once, the password when the answer says it is right; a password
// saved for another account is not kept with this one.
void DovControl::login(QString account, QString pwd)
{
    disconnect(m_secretsWait);
    setLoginState(eLogin_LoginSent);
    UserConfig* store = m_config->userConfig();
    if (store->account() != account)
        store->setPassword(QString());
    store->setAccount(account);
    m_pendingPassword = pwd;
    send(RestfulConfig::eFunc_Dov_Login,
         {{QStringLiteral("account"), account}, {QStringLiteral("pwd"), StringToMD5(pwd)}});
}

void DovControl::logout()
{
    disconnect(m_secretsWait);
    setLoginState(eLogin_None);
    UserConfig* store = m_config->userConfig();
    store->setIsRegister(false);
    store->setPassword(QString());
    store->setScreenPassword(QString());
    store->setScreenName(QString());
    m_accountInfo.setToken(QString());
    m_accountInfo.setConfId(QString());
    m_accountInfo.setScreenName(QString());
    m_accountInfo.setScreenPwd(QString());
    m_accountInfo.setUid(QString());
    m_accountInfo.setPhone(QString());
    m_accountInfo.setServiceId(QString());
    m_accountInfo.setEmail(QString());
    m_accountInfo.setNickName(QString());
    m_accountInfo.setMeetingNickName(QString());
    m_accountInfo.setPic(QString());
    if (m_parameter)
        m_parameter->clearParmeter();
    emit signal_logoutSuccessed();
    ensureLogin();
}

void DovControl::registUser(UserRegInfo info)
{
    send(RestfulConfig::eFunc_Dov_Register, {{QStringLiteral("account"), info.phone()},
                                             {QStringLiteral("nickName"), info.nickName()},
                                             {QStringLiteral("verifyCode"), info.verifyCode()},
                                             {QStringLiteral("email"), info.email()},
                                             {QStringLiteral("pwd"), StringToMD5(info.password())},
                                             {QStringLiteral("pic"), info.pic()}});
}

void DovControl::getVerifyCode(const QString& phone)
{
    send(RestfulConfig::eFunc_Dov_SendCode,
         {{QStringLiteral("phone"), phone}, {QStringLiteral("reqType"), QStringLiteral("0")}});
}

void DovControl::getRegisterVerifyCode(const QString& phone)
{
    send(RestfulConfig::eFunc_Dov_SendCode,
         {{QStringLiteral("phone"), phone}, {QStringLiteral("reqType"), QStringLiteral("1")}});
}

void DovControl::resetPassword(const QString& phone, const QString& verifyCode, const QString& pwd)
{
    send(RestfulConfig::eFunc_Dov_ResetPwd, {{QStringLiteral("phone"), phone},
                                             {QStringLiteral("verifyCode"), verifyCode},
                                             {QStringLiteral("pwd"), StringToMD5(pwd)}});
}

void DovControl::userInfo()
{
    send(RestfulConfig::eFunc_Dov_UserInfo, {{QStringLiteral("token"), m_accountInfo.token()},
                                             {QStringLiteral("uid"), m_accountInfo.uid()}});
}

// The profile page hands the password over already hashed.
void DovControl::updateUserInformation(UserRegInfo info)
{
    send(RestfulConfig::eFunc_Dov_UpdateUser, {{QStringLiteral("token"), m_accountInfo.token()},
                                               {QStringLiteral("pwd"), info.password()},
                                               {QStringLiteral("nickName"), info.nickName()},
                                               {QStringLiteral("email"), info.email()}});
}

void DovControl::userFeedback(const QString& text)
{
    send(RestfulConfig::eFunc_Dov_Feedback,
         {{QStringLiteral("token"), m_accountInfo.token()}, {QStringLiteral("feedback"), text}});
}

void DovControl::updateToken()
{
    send(RestfulConfig::eFunc_Dov_UpdateToken, {{QStringLiteral("token"), m_accountInfo.token()}});
}

// ---------------------------------------------------------------- screen and version

void DovControl::checkVersion(QString versionNum, QString clientType)
{
    send(RestfulConfig::eFunc_Dov_CheckVersion,
         {{QStringLiteral("versionNum"), versionNum}, {QStringLiteral("clientType"), clientType}});
}

void DovControl::reportMeeting(QString startORjoin)
{
    m_reportPending = true;
    send(RestfulConfig::eFunc_Dov_ReportMeeting,
         {{QStringLiteral("uid"), m_accountInfo.uid()},
          {QStringLiteral("confId"), m_accountInfo.meetingConfId()},
          {QStringLiteral("startORjoin"), startORjoin},
          {QStringLiteral("token"), m_accountInfo.token()}});
}

// The password is sent as typed.
void DovControl::updateScreenInformation(QString screenName, QString screenPwd)
{
    m_pendingScreenName = screenName;
    m_pendingScreenPwd = screenPwd;
    send(RestfulConfig::eFunc_Dov_ScreenUpdate, {{QStringLiteral("token"), m_accountInfo.token()},
                                                 {QStringLiteral("screenName"), screenName},
                                                 {QStringLiteral("screenPwd"), screenPwd}});
}

void DovControl::screenInfo()
{
    send(RestfulConfig::eFunc_Dov_ScreenInfo, {{QStringLiteral("token"), m_accountInfo.token()}});
}

void DovControl::screenLinkInfo(QString screenId)
{
    send(RestfulConfig::eFunc_Dov_ScreenLinkInfo, {{QStringLiteral("token"), m_accountInfo.token()},
                                                   {QStringLiteral("screenId"), screenId}});
}

// Only a meeting that was reported has an end to report.
void DovControl::reportConferenceEnd()
{
    if (m_accountInfo.screenReportId().isEmpty()) {
        logger()->info(QStringLiteral("DovControl::reportConferenceEnd no meeting was reported"));
        return;
    }
    m_endReportPending = true;
    send(RestfulConfig::eFunc_Dov_ScreenEnd,
         {{QStringLiteral("screenReportId"), m_accountInfo.screenReportId()},
          {QStringLiteral("token"), m_accountInfo.token()}});
}

void DovControl::screenConfId(QString screenName)
{
    m_lookupForOpen = m_conferenceState == eConference_Starting
                      || m_conferenceState == eConference_Joining;
    send(RestfulConfig::eFunc_Dov_ScreenConfId, {{QStringLiteral("screenName"), screenName},
                                                 {QStringLiteral("token"), m_accountInfo.token()}});
}

void DovControl::initVersion()
{
    m_config->versionConfig()->setCurrentVersion(QStringLiteral(LUMADOCK_VERSION));
}

void DovControl::send(RestfulConfig::eFuncType type, const DovRestful::FormItems& items)
{
    m_restful.request(type, DovRestful::formBody(items));
}

// ---------------------------------------------------------------- answers

void DovControl::slot_onRestfulReplay(RestfulConfig::eFuncType type, QJsonDocument doc)
{
    if (!isUserModule(type) && !isScreenModule(type)
        && type != RestfulConfig::eFunc_Dov_CheckVersion)
        return;
    if (!doc.isObject()) {
        logger()->info(
            QStringLiteral("DovControl::slot_onRequestFinished replayData is not jsonObject"));
        replyFailed(type, false, QString(), QString());
        return;
    }
    const QJsonObject reply = doc.object();
    const QString overlong = overlongField(reply);
    if (!overlong.isEmpty()) {
        logger()->info(
            QStringLiteral("DovControl::slot_onRequestFinished replay is not valid: %1 is too long")
                .arg(overlong));
        replyFailed(type, false, QString(), QString());
        return;
    }
    const QString code = text(reply, "respCode");
    if (isScreenModule(type))
        logger()->debug(QStringLiteral("code ::::::::::::::::::::: %1").arg(code));
    if (code != kOk) {
        logger()->info(
            QStringLiteral("DovControl::slot_onRequestFinished replay code is %1").arg(code));
        replyFailed(type, true, code, text(reply, "codeDesc"));
        return;
    }
    if (isUserModule(type))
        userReply(type, reply);
    else if (type == RestfulConfig::eFunc_Dov_CheckVersion)
        versionReply(reply);
    else
        screenReply(type, reply);
}

void DovControl::slot_onRestfulError(RestfulConfig::eFuncType type)
{
    abandonFlow(type);
    emitError(type, eDovError_Network);
}

void DovControl::slot_restfulReplayTimeOUt(RestfulConfig::eFuncType type)
{
    abandonFlow(type);
    emit signal_DovTimeout(type);
}

// Each failed answer takes back the flow that sent it, then reports the failure: by the
// operation's own failure signal (for an answer with a respCode) and by signal_DovError.
void DovControl::replyFailed(RestfulConfig::eFuncType type, bool isObject, const QString& code,
                             const QString& desc)
{
    abandonFlow(type);
    if (isObject)
        emitFailure(type, code, desc);
    if (const eDovError error = failureError(type, isObject, code))
        emitError(type, error);
}

void DovControl::emitError(RestfulConfig::eFuncType type, eDovError error)
{
    const int outer = m_failingRequest;
    m_failingRequest = int(type);
    emit signal_DovError(error);
    m_failingRequest = outer;
}

DovControl::eDovError DovControl::failureError(RestfulConfig::eFuncType type, bool isObject,
                                               const QString& code)
{
    switch (type) {
    case RestfulConfig::eFunc_Dov_TmpUser:
        return eDovError_TmpUser;
    case RestfulConfig::eFunc_Dov_Register:
        return eDovError_Register;
    case RestfulConfig::eFunc_Dov_Login:
        return eDovError_Login;
    case RestfulConfig::eFunc_Dov_SendCode:
        return eDovError_VerifyCode;
    case RestfulConfig::eFunc_Dov_ResetPwd:
        return eDovError_ResetPassword;
    // The profile read after a login reports only an answer that carries a respCode.
    case RestfulConfig::eFunc_Dov_UserInfo:
        return isObject ? eDovError_UserInfo : eDovError(0);
    case RestfulConfig::eFunc_Dov_UpdateUser:
        return eDovError_UpdateUser;
    case RestfulConfig::eFunc_Dov_Feedback:
        return eDovError_Feedback;
    case RestfulConfig::eFunc_Dov_CheckVersion:
        return eDovError_CheckVersion;
    case RestfulConfig::eFunc_Dov_ReportMeeting:
        return eDovError_ReportMeeting;
    case RestfulConfig::eFunc_Dov_ScreenUpdate:
        return eDovError_ScreenUpdate;
    case RestfulConfig::eFunc_Dov_ScreenInfo:
        return eDovError_ScreenInfo;
    case RestfulConfig::eFunc_Dov_ScreenEnd:
        return eDovError_ScreenEnd;
    case RestfulConfig::eFunc_Dov_ScreenLinkInfo:
    case RestfulConfig::eFunc_Dov_ScreenConfId:
        return isUnknownScreen(code) ? eDovError_ScreenNameNotExist : eDovError_ScreenConfId;
    default:
        return eDovError(0);
    }
}

void DovControl::emitFailure(RestfulConfig::eFuncType type, const QString& code,
                             const QString& desc)
{
    switch (type) {
    case RestfulConfig::eFunc_Dov_Register:
        emit signal_RegistUserFailed(code, desc);
        break;
    case RestfulConfig::eFunc_Dov_Login:
        emit signal_loginFailed(code, desc);
        break;
    case RestfulConfig::eFunc_Dov_SendCode:
        emit signal_getVerifyCodeFailed(code, desc);
        break;
    case RestfulConfig::eFunc_Dov_UserInfo:
        emit signal_userInfoFailed(code, desc);
        break;
    case RestfulConfig::eFunc_Dov_UpdateUser:
        emit signal_updateUserInformationFailed(code, desc);
        break;
    case RestfulConfig::eFunc_Dov_Feedback:
        emit signal_userFeedbackFailed(code, desc);
        break;
    case RestfulConfig::eFunc_Dov_UpdateToken:
        emit signal_updateTokenFailed(code, desc);
        break;
    case RestfulConfig::eFunc_Dov_ResetPwd:
        emit signal_ResetPasswordFailed(desc);
        break;
    case RestfulConfig::eFunc_Dov_CheckVersion:
        emit signal_CheckVersionFailed(code, desc);
        break;
    case RestfulConfig::eFunc_Dov_ScreenUpdate:
        emit signal_updateScreenInformationFailed(code, desc);
        break;
    case RestfulConfig::eFunc_Dov_ScreenInfo:
        emit signal_screenInfoFailed(code, desc);
        break;
    default:
        break;
    }
}

// Only the state of the flow that sent the request goes back; a meeting in progress is
// never touched by another request's failure.
void DovControl::abandonFlow(RestfulConfig::eFuncType type)
{
    switch (type) {
    case RestfulConfig::eFunc_Dov_TmpUser:
    case RestfulConfig::eFunc_Dov_Login:
        m_pendingPassword.clear();
        setLoginState(eLogin_None);
        if (m_openAfterLogin != eOpen_None) {
            m_openAfterLogin = eOpen_None;
            if (m_conferenceState == eConference_Starting
                || m_conferenceState == eConference_Joining)
                updateConferenceState(eConference_Idle);
        }
        break;
    case RestfulConfig::eFunc_Dov_ReportMeeting:
        if (m_reportPending) {
            m_reportPending = false;
            sdk()->exitMeeting();
            updateConferenceState(eConference_Idle);
        }
        break;
    case RestfulConfig::eFunc_Dov_ScreenEnd:
        if (m_endReportPending)
            completeClose();
        break;
    case RestfulConfig::eFunc_Dov_ScreenConfId:
        if (m_lookupForOpen
            && (m_conferenceState == eConference_Starting
                || m_conferenceState == eConference_Joining))
            updateConferenceState(m_stateBeforeOpen);
        m_lookupForOpen = false;
        break;
    default:
        break;
    }
}

void DovControl::userReply(RestfulConfig::eFuncType type, const QJsonObject& reply)
{
    const QJsonObject user = child(reply, "user");
    switch (type) {
    case RestfulConfig::eFunc_Dov_TmpUser:
    case RestfulConfig::eFunc_Dov_Login:
        // A sign-in is the token and the user it belongs to; an answer without them is a
        // failed sign-in, whatever its code says.
        if (text(reply, "token").isEmpty() || text(user, "uid").isEmpty()) {
            logger()->info(QStringLiteral("DovControl::userReply the sign-in answer lacks its "
                                          "token or user"));
            replyFailed(type, false, QString(), QString());
            break;
        }
        signedIn(type, reply);
        break;
    case RestfulConfig::eFunc_Dov_Register:
        emit signal_RegistUserSuccess();
        break;
    case RestfulConfig::eFunc_Dov_SendCode:
        emit signal_getVerifyCodesuccess(text(reply, "verifyCode"));
        break;
    case RestfulConfig::eFunc_Dov_UserInfo: {
        UserRegInfo info;
        info.setPhone(text(user, "phone"));
        info.setEmail(text(user, "email"));
        info.setNickName(text(user, "nickName"));
        info.setPic(text(user, "pic"));
        m_accountInfo.setEmail(info.email());
        m_accountInfo.setMeetingNickName(info.nickName());
        m_accountInfo.setPic(info.pic());
        emit signal_userInfoSuccess(info);
        break;
    }
    case RestfulConfig::eFunc_Dov_UpdateUser:
        m_accountInfo.setToken(text(reply, "token"));
        m_accountInfo.setNickName(text(user, "nickName"));
        m_accountInfo.setEmail(text(user, "email"));
        emit signal_updateUserInformationSuccess(text(reply, "token"));
        break;
    case RestfulConfig::eFunc_Dov_Feedback:
        m_accountInfo.setToken(text(reply, "token"));
        emit signal_userFeedbackSuccess();
        break;
    case RestfulConfig::eFunc_Dov_UpdateToken:
        m_accountInfo.setToken(text(reply, "token"));
        emit signal_updateTokenSuccess();
        logger()->debug(QStringLiteral("+++++++++++++++++++++ token renewed"));
        break;
    case RestfulConfig::eFunc_Dov_ResetPwd:
        emit signal_ResetPasswordSuccess();
        break;
    default:
        break;
    }
}

// A temporary user's or a registered user's login answer: the account and the own screen
// are taken over, and a start or join that waited for the login goes on.
void DovControl::signedIn(RestfulConfig::eFuncType type, const QJsonObject& reply)
{
    const QJsonObject user = child(reply, "user");
    const QJsonObject screen = child(reply, "screen");
    m_accountInfo.setToken(text(reply, "token"));
    m_accountInfo.setShareUrl(text(screen, "shareUrl"));
    m_accountInfo.setConfId(text(screen, "confId"));
    m_accountInfo.setScreenName(text(screen, "screenName"));
    m_accountInfo.setScreenPwd(text(screen, "screenPwd"));
    m_accountInfo.setUid(text(user, "uid"));
    m_accountInfo.setPhone(text(user, "phone"));
    m_accountInfo.setServiceId(text(user, "serviceId"));
    m_accountInfo.setEmail(text(user, "email"));
    m_accountInfo.setNickName(text(user, "nickName"));
    m_accountInfo.setPic(text(user, "pic"));
    m_accountInfo.setMeetingNickName(m_accountInfo.nickName());

    UserConfig* store = m_config->userConfig();
    if (type == RestfulConfig::eFunc_Dov_TmpUser) {
        UserConfig::TmpUserInfo tmpUser;
        tmpUser.uid = m_accountInfo.uid();
        tmpUser.screenName = m_accountInfo.screenName();
        tmpUser.nickName = m_accountInfo.nickName();
        store->setTmpUserInfo(tmpUser);
        store->setIsRegister(false);
    } else {
        UserConfig::UserInfo saved(m_accountInfo.phone(), m_pendingPassword,
                                   m_accountInfo.screenName(), QDateTime::currentDateTime());
        saved.uid = m_accountInfo.uid();
        saved.pic = m_accountInfo.pic();
        saved.conferenceId = m_accountInfo.confId();
        store->setUserInfo(saved);
        store->setIsRegister(true);
    }
    m_pendingPassword.clear();
    if (m_sqlite)
        m_sqlite->setUserId(m_accountInfo.uid().toInt());
    setLoginState(eLogin_Logined);
    if (type == RestfulConfig::eFunc_Dov_TmpUser)
        emit signal_tempUserSuccessed();
    else
        emit signal_loginSuccessed();

    const OpenMode waiting = m_openAfterLogin;
    m_openAfterLogin = eOpen_None;
    if (waiting == eOpen_Start && m_conferenceState == eConference_Starting) {
        m_accountInfo.setJoinShareUrl(m_accountInfo.shareUrl());
        openPaasConference(eOpen_Start);
    } else if (waiting == eOpen_Join && m_conferenceState == eConference_Joining) {
        openPaasConference(eOpen_Join);
    }
}

void DovControl::versionReply(const QJsonObject& reply)
{
    const QJsonObject version = child(reply, "version");
    VersionInfo info;
    info.setVersionNum(text(version, "versionNum"));
    info.setDownloadUrl(text(version, "downloadUrl"));
    info.setUpdateLog(text(version, "updateLog"));
    info.setReleaseDate(text(version, "releaseDate"));
    info.setIsForce(text(version, "isForce"));
    emit signal_CheckVersionSuccess(info);
}

void DovControl::screenReply(RestfulConfig::eFuncType type, const QJsonObject& reply)
{
    const QJsonObject screen = child(reply, "screen");
    switch (type) {
    case RestfulConfig::eFunc_Dov_ReportMeeting:
        meetingReported(reply);
        break;
    case RestfulConfig::eFunc_Dov_ScreenUpdate:
        if (!m_pendingScreenName.isEmpty()) {
            m_accountInfo.setScreenName(m_pendingScreenName);
            if (m_accountInfo.confId() == m_accountInfo.meetingConfId())
                m_accountInfo.setJoinScreenName(m_pendingScreenName);
        }
        m_accountInfo.setScreenPwd(m_pendingScreenPwd);
        m_accountInfo.setToken(text(reply, "token"));
        emit signal_updateScreenInformationSuccess(text(reply, "token"));
        break;
    case RestfulConfig::eFunc_Dov_ScreenInfo: {
        m_accountInfo.setToken(text(reply, "token"));
        UserConfig* store = m_config->userConfig();
        store->setScreenName(text(screen, "screenName"));
        store->setScreenPassword(text(screen, "screenPwd"));
        emit signal_screenInfoSuccess(text(screen, "screenName"), text(screen, "screenPwd"),
                                      text(screen, "confId"));
        break;
    }
    case RestfulConfig::eFunc_Dov_ScreenLinkInfo:
        logger()->debug(QStringLiteral("DovControl screen by link: %1")
                            .arg(Vok::VokLogManage::cut(text(screen, "screenName"))));
        m_accountInfo.setJoinScreenName(text(screen, "screenName"));
        m_accountInfo.setJoinConfId(text(screen, "confId"));
        m_accountInfo.setJoinScreenPwd(text(screen, "screenPwd"));
        m_accountInfo.setJoinOwnerNickName(text(screen, "ownerNickname"));
        m_accountInfo.setJoinShareUrl(text(screen, "shareUrl"));
        emit signal_screenlinkInfoSuccess(text(screen, "screenName"), text(screen, "screenPwd"),
                                          text(screen, "confId"));
        break;
    case RestfulConfig::eFunc_Dov_ScreenEnd:
        m_accountInfo.setToken(text(reply, "token"));
        if (m_endReportPending)
            completeClose();
        break;
    case RestfulConfig::eFunc_Dov_ScreenConfId:
        m_lookupForOpen = false;
        logger()->debug(QStringLiteral("RestfulConfig::eFunc_Dov_ScreenConfId:"));
        m_accountInfo.setToken(text(reply, "token"));
        m_accountInfo.setJoinConfId(text(screen, "PaaSConfID"));
        m_accountInfo.setJoinScreenPwd(text(screen, "screenPwd"));
        m_accountInfo.setJoinOwnerNickName(text(screen, "screenOwnerNickName"));
        m_accountInfo.setJoinShareUrl(text(screen, "shareUrl"));
        logger()->debug(QStringLiteral("RestfulConfig::eFunc_Dov_ScreenConfId: shareUrl %1")
                            .arg(Vok::VokLogManage::cut(m_accountInfo.joinShareUrl())));
        emit signal_screenConfIdSuccessed();
        break;
    default:
        break;
    }
}

// The meeting counts as open once the account service has it.
void DovControl::meetingReported(const QJsonObject& reply)
{
    m_accountInfo.setToken(text(reply, "token"));
    if (!m_reportPending
        || (m_conferenceState != eConference_Starting
            && m_conferenceState != eConference_Joining)) {
        logger()->info(
            QStringLiteral("DovControl::meetingReported the meeting is no longer opening"));
        return;
    }
    m_reportPending = false;
    m_accountInfo.setScreenReportId(text(reply, "screenReportId"));
    logger()->info(QStringLiteral("openConferenceSuccessed"));
    if (m_sqlite && m_accountInfo.confId() != m_accountInfo.meetingConfId()) {
        m_sqlite->saveScreenHistory(ScreenHistoryItem(m_accountInfo.uid().toInt(),
                                                      m_accountInfo.joinScreenName(),
                                                      m_accountInfo.meetingNickName()));
    }
    updateConferenceState(eConference_In);
    emit signal_openConferenceSuccessed();
}

// ---------------------------------------------------------------- meeting control

bool DovControl::startMeeting()
{
    if (m_conferenceState != eConference_Idle && m_conferenceState != eConference_In) {
        logger()->info(QStringLiteral("startMeeting::current conference state is not in or idle:%1")
                           .arg(int(m_conferenceState)));
        return false;
    }
    m_stateBeforeOpen = m_conferenceState;
    updateConferenceState(eConference_Starting);
    if (ensureLogin())
        openPaasConference(eOpen_Start);
    else
        m_openAfterLogin = eOpen_Start;
    return true;
}

// The conference id and password are kept for a join that waits for the login.
bool DovControl::joinConference(QString confId, QString confPwd)
{
    logger()->debug(QStringLiteral("DovControl::joinConference start"));
    if (m_conferenceState != eConference_Idle && m_conferenceState != eConference_Starting
        && m_conferenceState != eConference_In) {
        logger()->debug(QStringLiteral("DovControl::joinConference is not eConference_In %1")
                            .arg(int(m_conferenceState)));
        logger()->info(
            QStringLiteral("joinConference::current conference state is not in or idle:%1")
                .arg(int(m_conferenceState)));
        return false;
    }
    m_stateBeforeOpen = m_conferenceState;
    updateConferenceState(eConference_Joining);
    m_accountInfo.setJoinConfId(confId);
    m_accountInfo.setJoinScreenPwd(confPwd);
    if (ensureLogin())
        openPaasConference(eOpen_Join);
    else
        m_openAfterLogin = eOpen_Join;
    return true;
}

bool DovControl::leaveConference()
{
    if (m_conferenceState != eConference_In) {
        logger()->info(QStringLiteral("leaveConference::current conference state is not in:%1")
                           .arg(int(m_conferenceState)));
        return false;
    }
    updateConferenceState(eConference_Leaving);
    startCloseGuard();
    sdk()->exitMeeting();
    return true;
}

bool DovControl::endConference()
{
    if (m_conferenceState != eConference_In) {
        logger()->info(QStringLiteral("endConference::current conference state is not in:%1")
                           .arg(int(m_conferenceState)));
        return false;
    }
    updateConferenceState(eConference_Ending);
    startCloseGuard();
    sdk()->endMeeting();
    return true;
}

bool DovControl::endOrLeaveConference()
{
    return currentTerminalInfo().bMaster() ? endConference() : leaveConference();
}

bool DovControl::applyShare(WId window)
{
    if (m_conferenceState != eConference_In) {
        logger()->info(QStringLiteral("applyShare::current conference state is not in:%1")
                           .arg(int(m_conferenceState)));
        return false;
    }
    sdk()->applySharing(window);
    return true;
}

bool DovControl::inviteOther()
{
    QString nickName = m_accountInfo.meetingNickName();
    if (nickName.isEmpty())
        nickName = m_accountInfo.nickName();
    QGuiApplication::clipboard()->setText(m_config->privacyConfig()->inviteText(
        nickName, m_accountInfo.joinScreenName(), m_accountInfo.meetingConfPwd(),
        m_accountInfo.joinShareUrl()));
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
    if (m_conferenceState == eConference_Idle)
        sdk()->setCurrentAudioCaptrueDevice(name);
    else if (m_conferenceState == eConference_In)
        sdk()->setCurrentAudioCaptrueDeviceConference_In(name);
}

void DovControl::setCurrentAudioOuputDevice(const QString& name)
{
    if (m_conferenceState == eConference_Idle)
        sdk()->setCurrentAudioOuputDevice(name);
    else if (m_conferenceState == eConference_In)
        sdk()->setCurrentAudioOuputDeviceConference_In(name);
}

VokPaas::MeetingInfo DovControl::meetingInfo() const
{
    return sdk()->meetingInfo();
}

VokPaas::eProjectingState DovControl::projectingState() const
{
    return sdk()->meetingInfo().projectingState();
}

VokPaas::TerminalInfo DovControl::masterTerminalInfo() const
{
    const VokPaas::MeetingInfo& meeting = sdk()->meetingInfo();
    return meeting.terminalInfo(meeting.masterId());
}

VokPaas::TerminalInfo DovControl::projectorTerminalInfo() const
{
    const VokPaas::MeetingInfo& meeting = sdk()->meetingInfo();
    return meeting.terminalInfo(meeting.projectorId());
}

VokPaas::TerminalInfo DovControl::currentTerminalInfo() const
{
    return sdk()->meetingInfo().currentTerminalInfo();
}

// mode 0 opens the own screen's meeting, 1 joins the target screen's.
void DovControl::openPaasConference(int mode)
{
    const bool start = mode == eOpen_Start;
    VokPaas::VokPaasInfo paasInfo;
    paasInfo.setAppid(m_config->privacyConfig()->appId());
    paasInfo.setUid(m_accountInfo.uid());
    paasInfo.setPhone(m_accountInfo.phone());
    paasInfo.setNickName(
        QStringLiteral("%1:%2:%3")
            .arg(m_accountInfo.uid(),
                 start ? m_accountInfo.nickName() : m_accountInfo.meetingNickName(),
                 m_accountInfo.pic()));
    paasInfo.setEmail(m_accountInfo.email());
    paasInfo.setServerId(m_accountInfo.serviceId());
    sdk()->setPaasInfo(paasInfo);

    VokPaas::MeetingInfo meeting;
    meeting.setConfId(start ? m_accountInfo.confId() : m_accountInfo.joinConfId());
    meeting.setConfPwd(start ? m_accountInfo.screenPwd() : m_accountInfo.joinScreenPwd());
    meeting.setNickName(m_accountInfo.meetingNickName());

    selectAudioDevice(true);
    selectAudioDevice(false);
    if (start)
        sdk()->startMeeting(meeting);
    else
        sdk()->joinMeeting(meeting);
}

// The saved device when the system still has it, else the system's first.
void DovControl::selectAudioDevice(bool microphone)
{
    const SettingConfig* settings = m_config->settingConfig();
    const QStringList devices = microphone ? sdk()->audioCaptrueDevices()
                                           : sdk()->audioOutputDevices();
    QString name = microphone ? settings->currentMic() : settings->currentAudio();
    if (name.isEmpty() || !devices.contains(name))
        name = devices.value(0);
    if (microphone) {
        sdk()->setCurrentAudioCaptrueDevice(name);
        logger()->info(
            QStringLiteral("DovControl::openPaasConference setCurrentAudioCaptrueDevice %1")
                .arg(name));
    } else {
        sdk()->setCurrentAudioOuputDevice(name);
        logger()->info(
            QStringLiteral("DovControl::openPaasConference setCurrentAudioOuputDevice %1")
                .arg(name));
    }
}

// ---------------------------------------------------------------- closing a meeting

void DovControl::setCloseGuardInterval(int ms)
{
    m_closeGuard.setInterval(ms);
}

void DovControl::startCloseGuard()
{
    m_closeGuard.start();
}

void DovControl::slot_closeGuardExpired()
{
    if (m_conferenceState != eConference_Leaving && m_conferenceState != eConference_Ending)
        return;
    logger()->warn(QStringLiteral("DovControl leaving the meeting got no answer; it is left"));
    completeClose();
}

void DovControl::completeClose()
{
    const bool ended = m_conferenceState == eConference_Ending;
    m_closeGuard.stop();
    m_endReportPending = false;
    m_accountInfo.setMeetingNickName(m_accountInfo.nickName());
    m_accountInfo.setScreenReportId(QString());
    updateConferenceState(eConference_Idle);
    if (ended)
        emit signal_endConferenceSuccesed();
    else
        emit signal_exitConferenceSuccessed();
}

void DovControl::reportConferenceEndOrClose()
{
    if (m_accountInfo.screenReportId().isEmpty())
        completeClose();
    else
        reportConferenceEnd();
}

// ---------------------------------------------------------------- meeting events

void DovControl::onMeetingError(VokPaas::eMeetingError error)
{
    const eConferenceState state = m_conferenceState;
    if (error == VokPaas::eMeetingError_StackConnectError
        && (state == eConference_In || state == eConference_Leaving
            || state == eConference_Ending)) {
        // The conference is gone: what is left of it is released and the meeting ends
        // here, its end reported when it had been reported.
        if (state == eConference_In)
            leaveConference();
        if (!m_endReportPending)
            reportConferenceEnd();
        completeClose();
        emit signal_meetingError(error);
        return;
    }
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
        if (state == eConference_Starting || state == eConference_Joining) {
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

void DovControl::onOpenConferenceSuccessed()
{
    const eConferenceState state = m_conferenceState;
    if (state != eConference_Starting && state != eConference_Joining)
        return;
    const VokPaas::MeetingInfo& meeting = sdk()->meetingInfo();
    m_accountInfo.setMeetingConfId(meeting.confId());
    m_accountInfo.setMeetingConfPwd(meeting.confPwd());
    if (state == eConference_Starting) {
        m_accountInfo.setConfId(meeting.confId());
        m_accountInfo.setScreenPwd(meeting.confPwd());
        m_accountInfo.setJoinScreenName(m_accountInfo.screenName());
        m_accountInfo.setJoinShareUrl(m_accountInfo.shareUrl());
    }
    // A report id belongs to the meeting it was made for.
    m_accountInfo.setScreenReportId(QString());
    reportMeeting(state == eConference_Joining ? QStringLiteral("0") : QStringLiteral("1"));
}

void DovControl::onTerminalListChanged(const QMap<int, VokPaas::TerminalInfo>& terminals)
{
    emit signal_terminalListChanged(terminals);
}

void DovControl::onTerminalJoined(const VokPaas::TerminalInfo& terminal)
{
    emit signal_terminalJoined(terminal);
}

void DovControl::onTerminallLeft(const VokPaas::TerminalInfo& terminal)
{
    emit signal_terminalLeft(terminal);
}

void DovControl::onTerminalChanged(int termId, VokPaas::eTerminalState state, const QVariant& value)
{
    emit signal_terminalStateChanged(termId, state, value);
}

// In a meeting that this terminal did not ask to leave, the meeting was ended for all.
void DovControl::onExitConferenceSuccessed()
{
    switch (m_conferenceState) {
    case eConference_In:
        updateConferenceState(eConference_Idle);
        emit signal_endConferenceSuccesed();
        break;
    case eConference_Leaving:
    case eConference_Ending:
        if (!m_endReportPending)
            reportConferenceEndOrClose();
        break;
    default:
        logger()->info(QStringLiteral("DovControl::onExitConferenceSuccessed outside a meeting"));
        break;
    }
}

void DovControl::onCloseConferenceSuccessed()
{
    switch (m_conferenceState) {
    case eConference_In:
    case eConference_Leaving:
    case eConference_Ending:
        if (!m_endReportPending)
            reportConferenceEndOrClose();
        break;
    default:
        logger()->info(QStringLiteral("DovControl::onCloseConferenceSuccessed outside a meeting"));
        break;
    }
}

void DovControl::onJoinOnOtherTerminal()
{
    emit signal_joinOnOtherTerminal();
}

void DovControl::onCurrentTerminalChanged(int newId, int oldId)
{
    emit signal_currentTerminalChanged(newId, oldId);
}

void DovControl::onCurrentMasterChanged(int newId, int oldId)
{
    emit signal_masterChanged(newId, oldId);
}

void DovControl::onCurrentProjectorChanged(int newId, int oldId)
{
    m_projectorId.store(newId);
    emit signal_projectorChanged(newId, oldId);
}

void DovControl::onCurrentSpeakerChanged(int newId, int oldId)
{
    emit signal_speakerChanged(newId, oldId);
}

void DovControl::onProjectingStateChanged(VokPaas::eProjectingState now,
                                          VokPaas::eProjectingState before)
{
    emit signal_projectingStateChanged(now, before);
    logger()->info(QStringLiteral("DovControl::onProjectingStateChanged %1 %2")
                       .arg(int(now))
                       .arg(int(before)));
}

void DovControl::onShareApplyRecieved(const VokPaas::TerminalInfo& applicant)
{
    emit signal_applyShareRecieved(applicant);
}

// Capture leaves the share overlay's own windows out, by their ids of this moment.
void DovControl::onApplyShareReply(bool accepted, const QString& text)
{
    if (accepted && m_excludedWindowsProvider) {
        sdk()->setCaptureInterval(m_config->privacyConfig()->captureInterval());
        sdk()->setExcludedWindow(m_excludedWindowsProvider->excludedWindows());
    }
    emit signal_applyShareReply(accepted, text);
}

void DovControl::onSharingFinished()
{
    emit signal_shareFinished();
}

void DovControl::onCaptrueSuccessed(const QImage& image)
{
    emit signal_onCaptrueSuccessed(image);
}

void DovControl::onShareDataRecieved(int termId, unsigned char* y, unsigned char* u,
                                     unsigned char* v, int width, int height)
{
    emit signal_shareDataRecieved(termId, y, u, v, width, height);
    std::lock_guard<std::mutex> lock(m_sinkMutex);
    for (DovFrameSink* sink : m_sinks)
        sink->showShareData(termId, y, u, v, width, height);
}

void DovControl::onShareFrameRecieved(int termId, webrtc::I420VideoFrame* frame)
{
    emit signal_shareFrameRecieved(termId, frame);
    std::lock_guard<std::mutex> lock(m_sinkMutex);
    for (DovFrameSink* sink : m_sinks)
        sink->showShareFrame(termId, frame);
}

void DovControl::onAllTerminalMute(bool mute)
{
    emit signal_allTerminalMuted(mute);
}

void DovControl::onScreenDrawLabel(const VokPaas::VokPaasMarkInfo& mark)
{
    emit signal_screenDrawLabel(mark);
}

void DovControl::onShareStyleChanged(bool paused)
{
    emit signal_shareStyleChanged(paused);
}

void DovControl::onAudioCaptureDevicesChanged(QStringList devices)
{
    emit signal_audioCaptureDevicesChanged(devices);
}

void DovControl::onCurrentAudioCaptureDeviceChanged(QString device)
{
    emit signal_currentAudioCaptureDeviceChanged(device);
}

void DovControl::onAudioOutputDevicesChanged(QStringList devices)
{
    emit signal_audioOutputDevicesChanged(devices);
}

void DovControl::onCurrentAudioOutputDeviceChanged(QString device)
{
    emit signal_currentAudioOutputDeviceChanged(device);
}

// ---------------------------------------------------------------- frame sinks

void DovControl::addFrameSink(DovFrameSink* sink, eFrameSinkOrder order)
{
    std::lock_guard<std::mutex> lock(m_sinkMutex);
    if (sink && std::find(m_sinks.begin(), m_sinks.end(), sink) == m_sinks.end())
        m_sinks.insert(order == eFrameSink_First ? m_sinks.begin() : m_sinks.end(), sink);
}

void DovControl::removeFrameSink(DovFrameSink* sink)
{
    std::lock_guard<std::mutex> lock(m_sinkMutex);
    m_sinks.erase(std::remove(m_sinks.begin(), m_sinks.end(), sink), m_sinks.end());
}

int DovControl::currentProjectorId() const
{
    return m_projectorId.load();
}

void DovControl::setExcludedWindowsProvider(DovExcludedWindowsProvider* provider)
{
    m_excludedWindowsProvider = provider;
}

void DovControl::removeExcludedWindowsProvider(DovExcludedWindowsProvider* provider)
{
    if (m_excludedWindowsProvider == provider)
        m_excludedWindowsProvider = nullptr;
}
