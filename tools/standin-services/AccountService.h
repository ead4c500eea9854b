#pragma once

#include "FormService.h"
#include "ServiceState.h"

#include <QHash>

#include <functional>

// The account and projection-screen service: POST <base>/dov/v1/<module>/<function> with a
// form body; every reply is a JSON object with "respCode" ("200" on success) and
// "codeDesc". Users sign in with their phone and the MD5 digest of their password, or as
// temporary users; the other requests carry the token of a sign-in. Each request is answered
// by its handler in the source's table of routes.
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
    // A request's reply to its form.
    using Handler = std::function<QJsonObject(const FormDecoder::Form&)>;

    ServiceState& m_state;
    QString m_linkBase;
    CodeNotice m_notice;
    QHash<QString, Handler> m_handlers; // by path
};
