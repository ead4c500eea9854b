#pragma once

#include "controller/DovAccountInfo.h"
#include "controller/DovControlTypes.h"
#include "controller/DovReplyHandler.h"
#include "controller/DovRequest.h"
#include "controller/DovRestful.h"
#include "controller/UserRegInfo.h"

#include <QObject>
#include <QString>

class ConfigManage;
class DovSqlite;
class VokParameter;

// The user's session with the account service: signing in (command-line, saved or
// temporary user), signing out, and the user module's requests (registration, codes,
// password reset, profile, feedback, token renewal) with their answers. It keeps the login
// state and the account record, and a login's password until the answer says whether it
// may be saved. A request that changes nothing of the session when it is sent goes out
// through send() with the items its sender built, so that such a request needs no method
// here; its answer comes back to takeReply() by the request table's row of its type.
class DovAccountSession : public QObject, public DovReplyHandler
{
    Q_OBJECT

public:
    using eLoginState = DovControlTypes::eLoginState;

    // restful and config must outlive the session.
    DovAccountSession(DovRestful* restful, ConfigManage* config, QObject* parent = nullptr);

    // Both must outlive the session; without them the login check ignores the command
    // line and the screen history keeps no user.
    void setParameter(VokParameter* parameter);
    void setScreenHistory(DovSqlite* sqlite);

    DovAccountInfo* accountInfo();
    eLoginState loginState() const;
    void setLoginState(eLoginState state);

    // True when logged in; otherwise sends the login that fits (command line, saved
    // account, temporary user) unless one is pending, and returns false.
    bool ensureLogin();
    // Each request returns the request sent.
    DovRequest loginTempUser();
    DovRequest login(const QString& account, const QString& pwd);
    void logout();
    // A request of any type with its form items, in their order.
    DovRequest send(RestfulConfig::eFuncType type, const DovRestful::FormItems& items);
    // The same for the signed-in user: the account's token goes first.
    DovRequest sendSigned(RestfulConfig::eFuncType type, DovRestful::FormItems items);

    bool takeReply(RestfulConfig::eFuncType type, const DovReply& reply) override;
    void takeBack(RestfulConfig::eFuncType type) override;
    void reportRefusal(RestfulConfig::eFuncType type, const QString& code,
                       const QString& desc) override;

signals:
    void LoginStateChanged(DovControlTypes::eLoginState state);
    // After the sign-in's own signal: a start or join that waited for it may go on.
    void signedIn();
    // A sign-in failed or got no answer: nothing that waited for it goes on.
    void signInAbandoned();

    void signal_tempUserSuccessed();
    void signal_loginSuccessed();
    void signal_loginFailed(QString strCode, QString strCodeDesc);
    void signal_logoutSuccessed();
    void signal_RegistUserSuccess();
    void signal_RegistUserFailed(QString code, QString strCodedesc);
    void signal_getVerifyCodesuccess(QString strVerifyCode);
    void signal_getVerifyCodeFailed(QString strRespcode, QString strCodedesc);
    void signal_ResetPasswordSuccess();
    void signal_ResetPasswordFailed(QString codeDes);
    void signal_userInfoSuccess(UserRegInfo userInfo);
    void signal_userInfoFailed(QString code, QString codedesc);
    void signal_updateUserInformationSuccess(QString token);
    void signal_updateUserInformationFailed(QString code, QString codedesc);
    void signal_userFeedbackSuccess();
    void signal_userFeedbackFailed(QString code, QString codedesc);
    void signal_updateTokenSuccess();
    void signal_updateTokenFailed(QString code, QString codedesc);

private:
    void sendSavedLogin();
    // A sign-in answer that has its token and user: the account and the own screen are
    // taken over.
    void signIn(RestfulConfig::eFuncType type, const DovReply& reply);
    void takeUserInfo(const DovReply& user);

    DovRestful* m_restful;
    ConfigManage* m_config;
    VokParameter* m_parameter = nullptr;
    DovSqlite* m_sqlite = nullptr;
    DovAccountInfo m_accountInfo;
    eLoginState m_loginState = DovControlTypes::eLogin_None;
    // A login's password, kept until its answer says whether it may be saved.
    QString m_pendingPassword;
    QMetaObject::Connection m_secretsWait;
};
