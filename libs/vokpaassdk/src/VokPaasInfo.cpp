/*
 * Value holder for the caller's identity: getters return the stored fields and setters store them.
 * App id, secret key, uid, phone, email, nickname and service id go into the request body. The
 * paas token and paas uid are written from a reply by VokPaasDataHelper::parseMeetingReply.
 */
#include "VokPaasInfo.h"

namespace VokPaas {

VokPaasInfo::VokPaasInfo() = default;

QString VokPaasInfo::appid() const
{
    return m_appid;
}
void VokPaasInfo::setAppid(const QString& appid)
{
    m_appid = appid;
}
QString VokPaasInfo::secretKey() const
{
    return m_secretKey;
}
void VokPaasInfo::setSecretKey(const QString& key)
{
    m_secretKey = key;
}
QString VokPaasInfo::paasUid() const
{
    return m_paasUid;
}
void VokPaasInfo::setPaasUid(const QString& uid)
{
    m_paasUid = uid;
}
QString VokPaasInfo::uId() const
{
    return m_uId;
}
void VokPaasInfo::setUid(const QString& uid)
{
    m_uId = uid;
}
QString VokPaasInfo::phone() const
{
    return m_phone;
}
void VokPaasInfo::setPhone(const QString& phone)
{
    m_phone = phone;
}
QString VokPaasInfo::email() const
{
    return m_email;
}
void VokPaasInfo::setEmail(const QString& email)
{
    m_email = email;
}
QString VokPaasInfo::nickName() const
{
    return m_nickName;
}
void VokPaasInfo::setNickName(const QString& name)
{
    m_nickName = name;
}
// Sent in the request body under the key "serviceId".
QString VokPaasInfo::serverId() const
{
    return m_serverId;
}
void VokPaasInfo::setServerId(const QString& id)
{
    m_serverId = id;
}
QString VokPaasInfo::paasToken() const
{
    return m_paasToken;
}
// Overwritten by each successful reply, with "" when the reply holds no token.
void VokPaasInfo::setPaasToken(const QString& token)
{
    m_paasToken = token;
}

} // namespace VokPaas
