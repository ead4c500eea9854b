#pragma once

#include "vokpaassdk_export.h"

#include <QString>

namespace VokPaas {

// The user's identity towards the meeting service. The application fills everything but
// paasUid and paasToken, which the service's reply sets. The secret key and the token are
// never written to a log.
class VOKPAASSDK_EXPORT VokPaasInfo
{
public:
    VokPaasInfo();

    QString appid() const;
    void setAppid(const QString& appid);
    QString secretKey() const;
    void setSecretKey(const QString& key);
    QString paasUid() const;
    void setPaasUid(const QString& uid);
    QString uId() const;
    void setUid(const QString& uid);
    QString phone() const;
    void setPhone(const QString& phone);
    QString email() const;
    void setEmail(const QString& email);
    QString nickName() const;
    void setNickName(const QString& name);
    QString serverId() const;
    void setServerId(const QString& id);
    QString paasToken() const;
    void setPaasToken(const QString& token);

private:
    QString m_appid;
    QString m_secretKey;
    QString m_paasUid;
    QString m_uId;
    QString m_phone;
    QString m_email;
    QString m_nickName;
    QString m_serverId;
    QString m_paasToken;
};

} // namespace VokPaas
