// Log redaction. Any text: redaction does not crash and is stable (a redacted text
// redacts to itself). Form bodies, query strings, JSON and "key: value" lines built from
// the input: no part of a secret value survives. Secret values are wrapped in "Zq" and
// "Qz", letters nothing else in the text can hold, so a whole or partial leak shows.
#include "FuzzInput.h"
#include "VokLogRedact.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>

using Vok::VokLogRedact;

namespace {

const char* const kSecretKeys[] = {"password",  "pwd",       "token",   "paasToken",  "verifyCode",
                                   "secretKey", "screenPwd", "smsCode", "privateKey", "passwd"};
const char* const kHarmlessKeys[] = {"account", "phone", "nickName", "confId", "respCode",
                                     "lang",    "url",   "msg",      "code",   "id"};

struct Pair
{
    QString key;
    QString value;
    bool secret;
};

QString withoutMarkers(const std::string& bytes)
{
    QString text = QString::fromUtf8(bytes.data(), int(bytes.size()));
    for (const QChar c : {QLatin1Char('Z'), QLatin1Char('z'), QLatin1Char('Q'), QLatin1Char('q')})
        text.remove(c);
    return text;
}

QString withoutLineBreaks(QString text)
{
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    return text;
}

void checkNoSecretSurvives(const QString& text)
{
    const QString redacted = VokLogRedact::redact(text);
    FUZZ_CHECK(!redacted.contains(QLatin1String("Zq")) && !redacted.contains(QLatin1String("Qz")),
               "a secret value survived redaction");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray raw(reinterpret_cast<const char*>(data), int(size));
    const QString once = VokLogRedact::redact(raw);
    FUZZ_CHECK(VokLogRedact::redact(once) == once, "redaction is not stable");

    FuzzInput input(data, size);
    const uint8_t form = input.byte();
    QList<Pair> pairs;
    const int count = input.byte() % 8 + 1;
    for (int i = 0; i < count; ++i) {
        const uint8_t pick = input.byte();
        const bool secret = pick & 1;
        const QString key = QString::fromLatin1(secret ? kSecretKeys[(pick >> 1) % 10]
                                                       : kHarmlessKeys[(pick >> 1) % 10]);
        QString value = withoutMarkers(input.text());
        if (secret)
            value = QStringLiteral("Zq") + value + QStringLiteral("Qz");
        pairs.append({key, value, secret});
    }

    switch (form % 4) {
    case 0:
    case 1: { // a form body, alone or as the query of a URL
        QStringList items;
        for (const Pair& pair : pairs)
            items << pair.key + QLatin1Char('=')
                         + QString::fromLatin1(QUrl::toPercentEncoding(pair.value));
        const QString body = items.join(QLatin1Char('&'));
        checkNoSecretSurvives(form % 4 == 0 ? body : QStringLiteral("http://h/p?") + body);
        break;
    }
    case 2: { // JSON, compact or indented
        QJsonObject object;
        for (const Pair& pair : pairs)
            object.insert(pair.key, pair.value);
        checkNoSecretSurvives(QString::fromUtf8(QJsonDocument(object).toJson(
            form & 4 ? QJsonDocument::Indented : QJsonDocument::Compact)));
        break;
    }
    default: { // text lines
        QStringList lines;
        for (const Pair& pair : pairs)
            lines << pair.key + QStringLiteral(": ") + withoutLineBreaks(pair.value);
        checkNoSecretSurvives(lines.join(QLatin1Char('\n')));
        break;
    }
    }
    return 0;
}
