#pragma once

#include "FormService.h"
#include "ServiceState.h"

#include <QHash>

#include <functional>
#include <optional>

// The account and projection-screen service: POST <base>/dov/v1/<module>/<function> with a
// form body; every reply is a JSON object with "respCode" ("200" on success) and
// "codeDesc". Users sign in with their phone and the MD5 digest of their password, or as
// temporary users; the other requests carry the token of a sign-in.
class AccountService : public FormService
{
public:
    // Receives each verification code issued, as an SMS gateway would.
    using CodeNotice = std::function<void(const QString& phone, const QString& code)>;

    // linkBase is the scheme and address that meeting links begin with.
    AccountService(ServiceState& state, const QString& linkBase, CodeNotice notice);

    bool handles(const QString& path) const override;
    QJsonObject reply(const QString& path, const FormDecoder::Form& form) override;
    QJsonObject malformedReply(const QString& description) const override;
    QString resultCode(const QJsonObject& reply) const override;

private:
    using Form = FormDecoder::Form;
    using User = ServiceState::User;
    using Handler = QJsonObject (AccountService::*)(const Form&);

    QJsonObject temporaryUser(const Form& form);
    QJsonObject registerUser(const Form& form);
    QJsonObject login(const Form& form);
    QJsonObject sendCode(const Form& form);
    QJsonObject logout(const Form& form);
    QJsonObject userInfo(const Form& form);
    QJsonObject updateUser(const Form& form);
    QJsonObject feedback(const Form& form);
    QJsonObject updateToken(const Form& form);
    QJsonObject resetPassword(const Form& form);
    QJsonObject checkVersion(const Form& form);
    QJsonObject reportMeeting(const Form& form);
    QJsonObject updateScreen(const Form& form);
    QJsonObject screenInfo(const Form& form);
    QJsonObject screenLinkInfo(const Form& form);
    QJsonObject endMeeting(const Form& form);
    QJsonObject screenConfId(const Form& form);

    // A failure when the form lacks one of items or sends one of needed empty.
    static std::optional<QJsonObject> checkItems(const Form& form, const QStringList& items,
                                                 const QStringList& needed);
    static QJsonObject success(QJsonObject fields = QJsonObject());
    static QJsonObject failure(const char* code, const QString& description);
    static QJsonObject badToken();
    static QJsonObject badValue(const char* item);

    // A success that signs the user in: token, user and the user's screen.
    QJsonObject signedIn(const User& user);
    QJsonObject userObject(const User& user) const;
    QJsonObject screenObject(const ServiceState::Screen& screen);

    ServiceState& m_state;
    QString m_linkBase;
    CodeNotice m_notice;
    QHash<QString, Handler> m_handlers; // by path
};
