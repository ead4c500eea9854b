/*
 * Drives sign-in and answer handling for the account service. ensureLogin picks a command-line,
 * saved or temporary-user login; each login path records a sent state and a request through
 * DovRestful, and its answer comes back through takeReply, takeBack or reportRefusal. A good
 * sign-in answer fills the account record and UserConfig, sets Logined and ends with signedIn,
 * which DovConferenceFlow uses to go on with a waiting start or join. The m_secretsWait connection
 * is shared by every login path: each one drops it so that a late secrets signal cannot send a
 * second login. logout clears the record and calls ensureLogin again.
 */
#include "controller/DovAccountSession.h"

#include "config/ConfigManage.h"
#include "config/UserConfig.h"
#include "controller/DovRestful.h"
#include "history/DovSqlite.h"

#include "VokLogManage.h"
#include "VokParameter.h"
#include "VokUtils.h"

#include <QDateTime>

namespace {

Vok::VokLogManage* logger()
{
    return Vok::VokLogManage::instance();
}

} // namespace

DovAccountSession::DovAccountSession(DovRestful* restful, ConfigManage* config, QObject* parent)
    : QObject(parent)
    , m_restful(restful)
    , m_config(config)
{
}

void DovAccountSession::setParameter(VokParameter* parameter)
{
    m_parameter = parameter;
}

void DovAccountSession::setScreenHistory(DovSqlite* sqlite)
{
    m_sqlite = sqlite;
}

DovAccountInfo* DovAccountSession::accountInfo()
{
    return &m_accountInfo;
}

DovAccountSession::eLoginState DovAccountSession::loginState() const
{
    return m_loginState;
}

void DovAccountSession::setLoginState(eLoginState state)
{
    // Equal states emit nothing; ensureLogin's wait sets LoginSent and the later login sets it
    // again, which emits LoginStateChanged once.
    if (state == m_loginState)
        return;
    m_loginState = state;
    emit LoginStateChanged(state);
}

// ---------------------------------------------------------------- signing in and out

bool DovAccountSession::ensureLogin()
{
    // Logined and Other count as signed in; while a login is already sent no second one goes out,
    // so repeated calls return false.
    switch (m_loginState) {
    case DovControlTypes::eLogin_Logined:
    case DovControlTypes::eLogin_Other:
        return true;
    case DovControlTypes::eLogin_TmpUserSent:
    case DovControlTypes::eLogin_LoginSent:
        return false;
    case DovControlTypes::eLogin_None:
        break;
    }
    // Command-line credentials come first and need both a username and a password that are
    // non-empty.
    if (m_parameter && !m_parameter->getUsername().isEmpty()
        && !m_parameter->getPassword().isEmpty()) {
        login(m_parameter->getUsername(), m_parameter->getPassword());
        return false;
    }
    UserConfig* store = m_config->userConfig();
    // An unregistered store always takes the temporary-user path.
    if (!store->isRegister()) {
        loginTempUser();
        return false;
    }
    if (store->secretsLoaded()) {
        sendSavedLogin();
        return false;
    }
    // The saved password is still being read from the secret store.
    setLoginState(DovControlTypes::eLogin_LoginSent);
    // The lambda drops its own connection before sending so a repeated signal cannot send a second
    // login.
    m_secretsWait = connect(store, &UserConfig::signal_secretsLoaded, this, [this] {
        disconnect(m_secretsWait);
        sendSavedLogin();
    });
    return false;
}

// A registered user without a saved password signs in as the temporary user: a login
// with an empty password cannot succeed.
void DovAccountSession::sendSavedLogin()
{
    const UserConfig* store = m_config->userConfig();
    if (store->isRegister() && !store->account().isEmpty() && !store->password().isEmpty())
        login(store->account(), store->password());
    else
        loginTempUser();
}

DovRequest DovAccountSession::loginTempUser()
{
    // Drops a pending wait for secrets so a later signal_secretsLoaded cannot send a login over
    // this one.
    disconnect(m_secretsWait);
    setLoginState(DovControlTypes::eLogin_TmpUserSent);
    // The uid is read from UserConfig on each call.
    return send(RestfulConfig::eFunc_Dov_TmpUser,
                {{QStringLiteral("uid"), m_config->userConfig()->tmpUid()}});
}

// The account is saved at once, the password when the answer says it is right; a password
// saved for another account is not kept with this one.
DovRequest DovAccountSession::login(const QString& account, const QString& pwd)
{
    disconnect(m_secretsWait);
    setLoginState(DovControlTypes::eLogin_LoginSent);
    UserConfig* store = m_config->userConfig();
    if (store->account() != account)
        store->setPassword(QString());
    store->setAccount(account);
    // Held in memory only; signIn saves it with the account, and takeBack or the next sign-in
    // clears it.
    m_pendingPassword = pwd;
    // The password goes out through StringToMD5, while m_pendingPassword keeps the form that is
    // saved.
    return send(RestfulConfig::eFunc_Dov_Login,
                {{QStringLiteral("account"), account}, {QStringLiteral("pwd"), StringToMD5(pwd)}});
}

void DovAccountSession::logout()
{
    disconnect(m_secretsWait);
    // The state drops to None before the closing ensureLogin, so that call sends a new login
    // instead of returning true.
    setLoginState(DovControlTypes::eLogin_None);
    UserConfig* store = m_config->userConfig();
    // With isRegister false the closing ensureLogin signs in a temporary user, unless the
    // parameters still hold a username and password.
    store->setIsRegister(false);
    store->setPassword(QString());
    store->setScreenPassword(QString());
    store->setScreenName(QString());
    // Only these account fields are cleared; the join, meeting, share and report fields keep their
    // values.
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

// ---------------------------------------------------------------- any request

DovRequest DovAccountSession::send(RestfulConfig::eFuncType type,
                                   const DovRestful::FormItems& items)
{
    // Items go through DovRestful::formBody in their list order.
    return m_restful->request(type, DovRestful::formBody(items));
}

DovRequest DovAccountSession::sendSigned(RestfulConfig::eFuncType type, DovRestful::FormItems items)
{
    // items is a by-value copy, so prepending the token leaves the caller's list as it was.
    items.prepend({QStringLiteral("token"), m_accountInfo.token()});
    return send(type, items);
}

// ---------------------------------------------------------------- answers

bool DovAccountSession::takeReply(RestfulConfig::eFuncType type, const DovReply& reply)
{
    // Read once; only the sign-in, profile and user-update cases use it.
    const DovReply user = reply.child("user");
    switch (type) {
    case RestfulConfig::eFunc_Dov_TmpUser:
    case RestfulConfig::eFunc_Dov_Login:
        // A sign-in is the token and the user it belongs to; an answer without them is a
        // failed sign-in, whatever its code says.
        if (reply.text("token").isEmpty() || user.text("uid").isEmpty()) {
            logger()->info(QStringLiteral("DovControl::userReply the sign-in answer lacks its "
                                          "token or user"));
            // False reports the answer as not taken; the login state is left at the sent value
            // here.
            return false;
        }
        signIn(type, reply);
        break;
    case RestfulConfig::eFunc_Dov_Register:
        emit signal_RegistUserSuccess();
        break;
    case RestfulConfig::eFunc_Dov_SendCode:
        emit signal_getVerifyCodesuccess(reply.text("verifyCode"));
        break;
    case RestfulConfig::eFunc_Dov_UserInfo:
        takeUserInfo(user);
        break;
    case RestfulConfig::eFunc_Dov_UpdateUser:
        // The update answer carries a new token that replaces the old one, and the new nickname
        // and email replace the record's.
        m_accountInfo.setToken(reply.text("token"));
        m_accountInfo.setNickName(user.text("nickName"));
        m_accountInfo.setEmail(user.text("email"));
        emit signal_updateUserInformationSuccess(reply.text("token"));
        break;
    case RestfulConfig::eFunc_Dov_Feedback:
        m_accountInfo.setToken(reply.text("token"));
        emit signal_userFeedbackSuccess();
        break;
    case RestfulConfig::eFunc_Dov_UpdateToken:
        m_accountInfo.setToken(reply.text("token"));
        emit signal_updateTokenSuccess();
        logger()->debug(QStringLiteral("+++++++++++++++++++++ token renewed"));
        break;
    case RestfulConfig::eFunc_Dov_ResetPwd:
        emit signal_ResetPasswordSuccess();
        break;
    // Any other type is accepted and changes nothing.
    default:
        break;
    }
    return true;
}

// A temporary user's or a registered user's login answer: the account and the own screen
// are taken over, then a start or join that waited for the login goes on.
void DovAccountSession::signIn(RestfulConfig::eFuncType type, const DovReply& reply)
{
    const DovReply user = reply.child("user");
    const DovReply screen = reply.child("screen");
    // Every field below is overwritten from this answer, and meetingNickName starts as the new
    // nickname.
    m_accountInfo.setToken(reply.text("token"));
    m_accountInfo.setShareUrl(screen.text("shareUrl"));
    m_accountInfo.setConfId(screen.text("confId"));
    m_accountInfo.setScreenName(screen.text("screenName"));
    m_accountInfo.setScreenPwd(screen.text("screenPwd"));
    m_accountInfo.setUid(user.text("uid"));
    m_accountInfo.setPhone(user.text("phone"));
    m_accountInfo.setServiceId(user.text("serviceId"));
    m_accountInfo.setEmail(user.text("email"));
    m_accountInfo.setNickName(user.text("nickName"));
    m_accountInfo.setPic(user.text("pic"));
    m_accountInfo.setMeetingNickName(m_accountInfo.nickName());

    UserConfig* store = m_config->userConfig();
    // A temporary sign-in stores only its uid, screen name and nickname and marks the user
    // unregistered.
    const bool temporary = type == RestfulConfig::eFunc_Dov_TmpUser;
    if (temporary) {
        UserConfig::TmpUserInfo tmpUser;
        tmpUser.uid = m_accountInfo.uid();
        tmpUser.screenName = m_accountInfo.screenName();
        tmpUser.nickName = m_accountInfo.nickName();
        store->setTmpUserInfo(tmpUser);
        store->setIsRegister(false);
    } else {
        // The saved record pairs the phone with the password held since login, and stamps it with
        // the current time.
        UserConfig::UserInfo saved(m_accountInfo.phone(), m_pendingPassword,
                                   m_accountInfo.screenName(), QDateTime::currentDateTime());
        saved.uid = m_accountInfo.uid();
        saved.pic = m_accountInfo.pic();
        saved.conferenceId = m_accountInfo.confId();
        store->setUserInfo(saved);
        store->setIsRegister(true);
    }
    // Cleared on both branches, so the password lives no longer than one login.
    m_pendingPassword.clear();
    if (m_sqlite)
        m_sqlite->setUserId(m_accountInfo.uid().toInt());
    // Logined is set before the signals so their handlers see the session signed in; signedIn
    // comes last, so a waiting start or join goes on after the sign-in's own signal.
    setLoginState(DovControlTypes::eLogin_Logined);
    if (temporary)
        emit signal_tempUserSuccessed();
    else
        emit signal_loginSuccessed();
    emit signedIn();
}

void DovAccountSession::takeUserInfo(const DovReply& user)
{
    // Only email, picture and meeting nickname reach the record; the phone reaches listeners
    // through info alone, and nickName fills meetingNickName, not nickName.
    UserRegInfo info;
    info.setPhone(user.text("phone"));
    info.setEmail(user.text("email"));
    info.setNickName(user.text("nickName"));
    info.setPic(user.text("pic"));
    m_accountInfo.setEmail(info.email());
    m_accountInfo.setMeetingNickName(info.nickName());
    m_accountInfo.setPic(info.pic());
    emit signal_userInfoSuccess(info);
}

// Only a failed sign-in changes the session: the login state returns to 0.
void DovAccountSession::takeBack(RestfulConfig::eFuncType type)
{
    if (type != RestfulConfig::eFunc_Dov_TmpUser && type != RestfulConfig::eFunc_Dov_Login)
        return;
    // signInAbandoned makes DovConferenceFlow drop a start or join that waited for this login.
    m_pendingPassword.clear();
    setLoginState(DovControlTypes::eLogin_None);
    emit signInAbandoned();
}

void DovAccountSession::reportRefusal(RestfulConfig::eFuncType type, const QString& code,
                                      const QString& desc)
{
    // TmpUser has no case here, so a refused temporary sign-in emits nothing; ResetPwd passes only
    // the description.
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
    default:
        break;
    }
}
