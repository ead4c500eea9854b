#include "controller/DovReplyRouter.h"

#include "controller/DovReply.h"
#include "controller/DovReplyHandler.h"

#include "VokLogManage.h"

#include <QJsonObject>

namespace {

using Type = RestfulConfig::eFuncType;
using Error = DovControlTypes::eDovError;

const QString kOk = QStringLiteral("200");

Vok::VokLogManage* logger()
{
    return Vok::VokLogManage::instance();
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
QString overlongField(const DovReply& reply)
{
    for (const FieldBound& bound : kFieldBounds) {
        const DovReply object = bound.object ? reply.child(bound.object) : reply;
        const int length = object.text(bound.key).size();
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

DovReplyRouter::DovReplyRouter(QObject* parent)
    : QObject(parent)
{
}

void DovReplyRouter::route(RestfulConfig::eFuncType type, DovReplyHandler* handler)
{
    m_handlers.insert(int(type), handler);
}

void DovReplyRouter::replied(RestfulConfig::eFuncType type, const QJsonDocument& doc)
{
    DovReplyHandler* handler = m_handlers.value(int(type));
    if (!handler)
        return;
    if (!doc.isObject()) {
        logger()->info(
            QStringLiteral("DovControl::slot_onRequestFinished replayData is not jsonObject"));
        fail(type, false, QString(), QString());
        return;
    }
    const DovReply reply(doc.object());
    const QString overlong = overlongField(reply);
    if (!overlong.isEmpty()) {
        logger()->info(
            QStringLiteral("DovControl::slot_onRequestFinished replay is not valid: %1 is too long")
                .arg(overlong));
        fail(type, false, QString(), QString());
        return;
    }
    const QString code = reply.text("respCode");
    if (isScreenModule(type))
        logger()->debug(QStringLiteral("code ::::::::::::::::::::: %1").arg(code));
    if (code != kOk) {
        logger()->info(
            QStringLiteral("DovControl::slot_onRequestFinished replay code is %1").arg(code));
        fail(type, true, code, reply.text("codeDesc"));
        return;
    }
    if (!handler->takeReply(type, reply))
        fail(type, false, QString(), QString());
}

void DovReplyRouter::requestFailed(RestfulConfig::eFuncType type)
{
    takeBack(type);
    emitError(type, DovControlTypes::eDovError_Network);
}

void DovReplyRouter::requestTimedOut(RestfulConfig::eFuncType type)
{
    takeBack(type);
    emit signal_DovTimeout(type);
}

bool DovReplyRouter::isFailureOf(RestfulConfig::eFuncType type) const
{
    return m_failingRequest == int(type);
}

// Each failed answer takes back the flow that sent it, then reports the failure: by the
// operation's own failure signal (for an answer with a respCode) and by signal_DovError.
void DovReplyRouter::fail(RestfulConfig::eFuncType type, bool answered, const QString& code,
                          const QString& desc)
{
    takeBack(type);
    if (answered)
        m_handlers.value(int(type))->reportRefusal(type, code, desc);
    if (const Error error = failureError(type, answered, code))
        emitError(type, error);
}

void DovReplyRouter::takeBack(RestfulConfig::eFuncType type)
{
    if (DovReplyHandler* handler = m_handlers.value(int(type)))
        handler->takeBack(type);
}

void DovReplyRouter::emitError(RestfulConfig::eFuncType type, DovControlTypes::eDovError error)
{
    const int outer = m_failingRequest;
    m_failingRequest = int(type);
    emit signal_DovError(error);
    m_failingRequest = outer;
}

DovControlTypes::eDovError DovReplyRouter::failureError(RestfulConfig::eFuncType type,
                                                        bool answered, const QString& code)
{
    switch (type) {
    case RestfulConfig::eFunc_Dov_TmpUser:
        return DovControlTypes::eDovError_TmpUser;
    case RestfulConfig::eFunc_Dov_Register:
        return DovControlTypes::eDovError_Register;
    case RestfulConfig::eFunc_Dov_Login:
        return DovControlTypes::eDovError_Login;
    case RestfulConfig::eFunc_Dov_SendCode:
        return DovControlTypes::eDovError_VerifyCode;
    case RestfulConfig::eFunc_Dov_ResetPwd:
        return DovControlTypes::eDovError_ResetPassword;
    // The profile read after a login reports only an answer that carries a respCode.
    case RestfulConfig::eFunc_Dov_UserInfo:
        return answered ? DovControlTypes::eDovError_UserInfo : Error(0);
    case RestfulConfig::eFunc_Dov_UpdateUser:
        return DovControlTypes::eDovError_UpdateUser;
    case RestfulConfig::eFunc_Dov_Feedback:
        return DovControlTypes::eDovError_Feedback;
    case RestfulConfig::eFunc_Dov_CheckVersion:
        return DovControlTypes::eDovError_CheckVersion;
    case RestfulConfig::eFunc_Dov_ReportMeeting:
        return DovControlTypes::eDovError_ReportMeeting;
    case RestfulConfig::eFunc_Dov_ScreenUpdate:
        return DovControlTypes::eDovError_ScreenUpdate;
    case RestfulConfig::eFunc_Dov_ScreenInfo:
        return DovControlTypes::eDovError_ScreenInfo;
    case RestfulConfig::eFunc_Dov_ScreenEnd:
        return DovControlTypes::eDovError_ScreenEnd;
    case RestfulConfig::eFunc_Dov_ScreenLinkInfo:
    case RestfulConfig::eFunc_Dov_ScreenConfId:
        return isUnknownScreen(code) ? DovControlTypes::eDovError_ScreenNameNotExist
                                     : DovControlTypes::eDovError_ScreenConfId;
    default:
        return Error(0);
    }
}
