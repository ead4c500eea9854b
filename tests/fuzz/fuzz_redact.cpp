// Log redaction. Any text: redaction does not crash and is stable (a redacted text
// redacts to itself). Form bodies, query strings, JSON and "key: value" lines built from
// the input: no part of a secret value survives. Secret values are wrapped in "Zq" and
// "Qz", letters nothing else in the text can hold, so a whole or partial leak shows.
// JSON built by hand also holds what a strict writer never makes: a member without a
// value before the next key, line breaks inside secret strings and around their colons, a
// secret string followed by a colon, secrets whose values are arrays or objects, and JSON
// held inside a JSON string.
#include "FuzzInput.h"
#include "VokLogRedact.h"

#include <QJsonArray>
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

// The text as the content of a JSON string; line breaks stay as they are when kept.
QString quoted(const QString& text, bool keepLineBreaks)
{
    QString out = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    out = out.mid(1, out.size() - 2);
    if (keepLineBreaks)
        out.replace(QLatin1String("\\n"), QLatin1String("\n"))
            .replace(QLatin1String("\\r"), QLatin1String("\r"));
    return out;
}

// One member of a JSON object written by hand; `style` picks its shape.
QString handMember(const Pair& pair, uint8_t style)
{
    const QString key = QLatin1Char('"') + pair.key + QStringLiteral("\":");
    const QString value = quoted(pair.value, pair.secret && (style & 0x80));
    if (!pair.secret) {
        switch (style % 3) {
        case 0:
            return key + value;
        case 1: // no value at all: the next member's key follows
            return key + QLatin1Char(' ');
        default:
            return key + QLatin1Char('[') + value + QLatin1Char(']');
        }
    }
    switch ((style & 0x7f) % 7) {
    case 0:
        return key + value;
    case 1:
        return key + QStringLiteral("[\"aaa\",") + value + QLatin1Char(']');
    case 2:
        return key + QStringLiteral("{\"a\":\"x\",\"b\":") + value + QLatin1Char('}');
    case 3:
        return key + QStringLiteral("{\n  \"a\": [1, 2],\n  \"b\": ") + value
               + QStringLiteral("\n}");
    case 4: // the member inside a harmless JSON string
        return QStringLiteral("\"body\":")
               + quoted(QLatin1Char('{') + key + value + QLatin1Char('}'), false);
    case 5: // line breaks around the colon
        return key.chopped(1) + QStringLiteral("\r\n :\n  ") + value;
    default: // the value followed by a colon, as if it were the next key
        return key + value + QStringLiteral(" : 1");
    }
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

    switch (form % 6) {
    case 0:
    case 1: { // a form body, alone or as the query of a URL
        QStringList items;
        for (const Pair& pair : pairs)
            items << pair.key + QLatin1Char('=')
                         + QString::fromLatin1(QUrl::toPercentEncoding(pair.value));
        const QString body = items.join(QLatin1Char('&'));
        checkNoSecretSurvives(form % 6 == 0 ? body : QStringLiteral("http://h/p?") + body);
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
    case 3:
    case 4: { // JSON written by hand, alone or inside a JSON string
        QString json = QStringLiteral("{");
        for (int i = 0; i < pairs.size(); ++i) {
            const QString member = handMember(pairs.at(i), input.byte());
            json += member;
            // A member without a value runs straight into the next key.
            if (i + 1 < pairs.size() && !member.endsWith(QLatin1Char(' ')))
                json += form & 8 ? QStringLiteral(",\n") : QStringLiteral(",");
        }
        json += QLatin1Char('}');
        checkNoSecretSurvives(
            form % 6 == 3
                ? json
                : QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("body"), json}})
                                        .toJson(QJsonDocument::Compact)));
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
