/*
 * Builds the form body of the meeting service's start and join requests and reads its JSON
 * replies. meetingBody percent-encodes the identity and meeting fields into key=value pairs.
 * parseMeetingReply checks the reply's code, then fills identity and meeting through three
 * helpers: lookup chooses which object a key is read from, textOf turns strings or numbers into
 * text, and addressesOf filters the relay lists.
 */
#include "VokPaasDataHelper.h"

#include "VokLogManage.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QUrl>

#include <cmath>

namespace VokPaas {

namespace {

// Text of a string or a number; anything else is empty.
QString textOf(const QJsonValue& value)
{
    // Integral doubles below 9.0e15 print as integers, e.g. 12345.0 gives "12345" instead of
    // "12345.0" or exponent form. Up to that bound every integer is exact in a double and fits
    // qint64. Other numbers keep 17 significant digits, e.g. 1.5 gives "1.5". Booleans, arrays and
    // objects give "".
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (std::trunc(number) == number && std::fabs(number) < 9.0e15)
            return QString::number(static_cast<qint64>(number));
        return QString::number(number, 'g', 17);
    }
    return QString();
}

// The value of key in the first of objects that has it.
QJsonValue lookup(const QList<QJsonObject>& objects, const QString& key)
{
    // A null or absent key moves on to the next object: with "confId": null in the conference
    // object, the top-level confId is used.
    for (const QJsonObject& object : objects) {
        const QJsonValue value = object.value(key);
        if (!value.isUndefined() && !value.isNull())
            return value;
    }
    return QJsonValue();
}

// The most relays the conference takes, and the longest address (a host name and a port).
const int kMaxRelays = 32;
const int kMaxAddressLength = 255;

// The addresses of a list: texts (or numbers) that are not blank and fit an address, at
// most kMaxRelays of them. Anything else cannot be connected to and is passed over.
QStringList addressesOf(const QJsonValue& value, const char* key)
{
    QStringList addresses;
    // A missing or non-array value reads as an empty array, so it yields an empty list with no
    // warning.
    const QJsonArray array = value.toArray();
    for (const QJsonValue& item : array) {
        const QString address = textOf(item).trimmed();
        // Entries past the 32nd are dropped: 40 good entries keep the first 32 and log "32 of the
        // 40".
        if (!address.isEmpty() && address.size() <= kMaxAddressLength
            && addresses.size() < kMaxRelays)
            addresses << address;
    }
    // Any entry passed over, for size, blankness or count, logs the kept and total counts.
    if (addresses.size() != array.size())
        Vok::VokLogManage::instance()->warn(
            QStringLiteral("VokPaasDataHelper: %1 of the %2 entries of %3 are taken as addresses")
                .arg(addresses.size())
                .arg(array.size())
                .arg(QLatin1String(key)));
    return addresses;
}

} // namespace

QByteArray VokPaasDataHelper::meetingBody(HelperType type, const VokPaasInfo& identity,
                                          const MeetingInfo& meeting)
{
    const MeetingOptions options = meeting.options();
    QList<QPair<QString, QString>> pairs = {
        {QStringLiteral("appId"), identity.appid()},
        {QStringLiteral("secretKey"), identity.secretKey()},
        {QStringLiteral("uid"), identity.uId()},
        {QStringLiteral("phone"), identity.phone()},
        {QStringLiteral("email"), identity.email()},
        {QStringLiteral("nickName"), identity.nickName()},
        {QStringLiteral("confId"), meeting.confId()},
        {QStringLiteral("confPwd"), meeting.confPwd()},
        {QStringLiteral("livePwd"), meeting.livePwd()},
        {QStringLiteral("thirdAudioVersion"), options.thirdAudioVersion()},
        {QStringLiteral("thirdAudioId"), options.thirdAudioId()},
        {QStringLiteral("serviceId"), identity.serverId()},
    };
    // A start adds five fields; a join sends only the twelve common ones.
    if (type == eHelperType_Start) {
        pairs << qMakePair(QStringLiteral("subject"), meeting.subject())
              << qMakePair(QStringLiteral("startTime"), meeting.startTime())
              << qMakePair(QStringLiteral("endTime"), meeting.endTime())
              << qMakePair(QStringLiteral("confType"), QString::number(options.confType()))
              << qMakePair(QStringLiteral("startType"), QString::number(options.startType()));
    }

    QByteArray body;
    for (const auto& pair : pairs) {
        // Keys are ASCII literals and go in raw; values are percent-encoded, e.g. "a b&c" becomes
        // "a%20b%26c", so '&' and '=' in a value cannot split the body.
        if (!body.isEmpty())
            body += '&';
        body += pair.first.toUtf8() + '=' + QUrl::toPercentEncoding(pair.second);
    }
    return body;
}

VokPaasDataHelper::ParseResult VokPaasDataHelper::parseMeetingReply(const QJsonDocument& reply,
                                                                    VokPaasInfo& identity,
                                                                    MeetingInfo& meeting,
                                                                    QString* code)
{
    // An array or empty document is Illegal, and code is left untouched.
    if (!reply.isObject())
        return eParse_Illegal;
    const QJsonObject root = reply.object();
    const QString replyCode = textOf(root.value(QStringLiteral("code")));
    // The code is handed out before the check so a failing one, e.g. "404", can be logged.
    if (code)
        *code = replyCode;
    // Both "200" and the number 200 pass, since textOf turns 200 into "200".
    if (replyCode != QLatin1String("200"))
        return eParse_Invalid;

    // A missing "conference" gives an empty object, so every lookup falls back to the top level.
    const QJsonObject conference = root.value(QStringLiteral("conference")).toObject();
    // The token and service user id prefer the top level; the meeting fields prefer the conference
    // object.
    const QList<QJsonObject> topFirst = {root, conference};
    const QList<QJsonObject> conferenceFirst = {conference, root};

    identity.setPaasToken(textOf(lookup(topFirst, QStringLiteral("paasToken"))));
    identity.setPaasUid(textOf(lookup(topFirst, QStringLiteral("paasUid"))));
    meeting.setConfId(textOf(lookup(conferenceFirst, QStringLiteral("confId"))));
    meeting.setEndTime(textOf(lookup(conferenceFirst, QStringLiteral("endTime"))));
    meeting.setMcAddr(textOf(lookup(conferenceFirst, QStringLiteral("mcAddr"))));
    meeting.setSubject(textOf(lookup(conferenceFirst, QStringLiteral("subject"))));
    meeting.setRelayServer(
        addressesOf(lookup(conferenceFirst, QStringLiteral("relayServer")), "relayServer"));
    meeting.setRelaymcAddr(
        addressesOf(lookup(conferenceFirst, QStringLiteral("relaymcAddr")), "relaymcAddr"));

    // A fresh options object replaces the meeting's, so the third-audio version and id, not read
    // here, return to their defaults.
    MeetingOptions options;
    // Text that is not a whole unsigned number, or a missing key, becomes 0.
    options.setStartType(textOf(lookup(conferenceFirst, QStringLiteral("startType"))).toUInt());
    options.setConfType(textOf(lookup(conferenceFirst, QStringLiteral("confType"))).toUInt());
    options.setThirdAudioKey(textOf(lookup(conferenceFirst, QStringLiteral("thirdAudioKey"))));
    meeting.setOptions(options);
    return eParse_Success;
}

} // namespace VokPaas
