// The meeting service's data. Form bodies built from any texts are percent-encoded
// throughout and decode back to the same items, keys and order as designed. Any reply
// text is read without harm, a reply is taken only with code "200", and its relay lists
// hold only addresses.
#include "FuzzInput.h"
#include "VokPaasDataHelper.h"

#include <QJsonDocument>
#include <QList>
#include <QPair>
#include <QStringList>

using namespace VokPaas;

namespace {

using Items = QList<QPair<QString, QString>>;

// At most 255 bytes, with the length taken from the next byte; passing the size keeps zero bytes
// inside the text.
QString textFrom(FuzzInput& input)
{
    const std::string bytes = input.text();
    return QString::fromUtf8(bytes.data(), int(bytes.size()));
}

// Splits at "&" and the first "=", then decodes: independent of the builder.
Items decoded(const QByteArray& body)
{
    // A trailing or doubled "&" leaves an empty item, which fails the check below.
    Items items;
    for (const QByteArray& item : body.split('&')) {
        const int equals = item.indexOf('=');
        FUZZ_CHECK(equals > 0, "every item has a key and a value");
        const QByteArray value = QByteArray::fromPercentEncoding(item.mid(equals + 1));
        // Keys are compared as they are, undecoded, so each key in the body must be exactly its
        // plain name.
        items.append({QString::fromUtf8(item.left(equals)),
                      QString::fromUtf8(value.constData(), value.size())});
    }
    return items;
}

// The unreserved URL characters, plus the escape and the item and pair separators.
bool plainFormByte(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
           || c == '.' || c == '_' || c == '~' || c == '%' || c == '&' || c == '=';
}

void checkBody(FuzzInput& input)
{
    // Fields are read in a fixed order, so one input always builds the same identity and meeting.
    VokPaasInfo identity;
    identity.setAppid(textFrom(input));
    identity.setSecretKey(textFrom(input));
    identity.setUid(textFrom(input));
    identity.setPhone(textFrom(input));
    identity.setEmail(textFrom(input));
    identity.setNickName(textFrom(input));
    identity.setServerId(textFrom(input));
    MeetingInfo meeting;
    meeting.setConfId(textFrom(input));
    meeting.setConfPwd(textFrom(input));
    meeting.setLivePwd(textFrom(input));
    meeting.setSubject(textFrom(input));
    meeting.setStartTime(textFrom(input));
    meeting.setEndTime(textFrom(input));
    MeetingOptions options;
    options.setThirdAudioVersion(textFrom(input));
    options.setThirdAudioId(textFrom(input));
    // `integer` takes four bytes, high byte first, giving zeros past the end; bytes 00 00 01 00
    // give 256.
    options.setConfType(unsigned(input.integer()));
    options.setStartType(unsigned(input.integer()));
    meeting.setOptions(options);

    // The join body's exact order: the server id goes out under "serviceId", and subject, times
    // and the two numbers are left out.
    Items expected = {{QStringLiteral("appId"), identity.appid()},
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
                      {QStringLiteral("serviceId"), identity.serverId()}};
    const QByteArray join = VokPaasDataHelper::meetingBody(VokPaasDataHelper::eHelperType_Join,
                                                           identity, meeting);
    for (const char c : join)
        FUZZ_CHECK(plainFormByte(c), "a form body is percent-encoded throughout");
    FUZZ_CHECK(decoded(join) == expected, "a join body decodes to its items");

    // A start body is the join items followed by these five, with the numbers in decimal, so 256
    // becomes "256".
    expected << qMakePair(QStringLiteral("subject"), meeting.subject())
             << qMakePair(QStringLiteral("startTime"), meeting.startTime())
             << qMakePair(QStringLiteral("endTime"), meeting.endTime())
             << qMakePair(QStringLiteral("confType"), QString::number(options.confType()))
             << qMakePair(QStringLiteral("startType"), QString::number(options.startType()));
    const QByteArray start = VokPaasDataHelper::meetingBody(VokPaasDataHelper::eHelperType_Start,
                                                            identity, meeting);
    FUZZ_CHECK(decoded(start) == expected, "a start body decodes to its items");
}

void checkReply(const QByteArray& text)
{
    VokPaasInfo identity;
    MeetingInfo meeting;
    QString code;
    // Text that is not JSON gives a null document, which is no object.
    const QJsonDocument reply = QJsonDocument::fromJson(text);
    const VokPaasDataHelper::ParseResult result = VokPaasDataHelper::parseMeetingReply(
        reply, identity, meeting, &code);
    // Only a non-object may be illegal; for an object, success and a "200" code must go together
    // in both directions.
    if (result == VokPaasDataHelper::eParse_Illegal)
        FUZZ_CHECK(!reply.isObject(), "only a reply that is no object is illegal");
    else
        FUZZ_CHECK((result == VokPaasDataHelper::eParse_Success) == (code == QLatin1String("200")),
                   "a reply is taken exactly when its code is 200");
    // Checked whatever the result, so even a rejected reply must leave the relay lists within
    // bounds.
    for (const QStringList& relays : {meeting.relaymcAddr(), meeting.relayServer()}) {
        FUZZ_CHECK(relays.size() <= 32, "a relay list holds at most 32 addresses");
        for (const QString& address : relays)
            FUZZ_CHECK(!address.trimmed().isEmpty() && address.size() <= 255,
                       "a relay address is a short text that is not blank");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The whole input is the reply; the same bytes are then read again from the start as the
    // body's field texts.
    checkReply(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    FuzzInput input(data, size);
    checkBody(input);
    return 0;
}
