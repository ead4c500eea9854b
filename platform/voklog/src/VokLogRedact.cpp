#include "VokLogRedact.h"

#include <QRegularExpression>

namespace Vok {

namespace {

const QRegularExpression& secretKeyPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(
            "^[A-Za-z0-9_.-]*(password|passwd|pwd|passcode|token|secret|digest|md5|"
            "verifycode|verify_code|smscode|authcode|checkcode|vcode|privatekey|private_key|prikey)"
            "[A-Za-z0-9_]*$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// key=value (value up to & or white space) or "key":"value" / "key":value.
const QRegularExpression& pairPattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        "(\"?)([A-Za-z0-9_.-]+)(\"?\\s*[=:]\\s*)(\"(?:[^\"\\\\]|\\\\.)*\"|[^&\\s,;}\"]*)"));
    return pattern;
}

} // namespace

bool VokLogRedact::isSecretKey(const QString& key)
{
    return secretKeyPattern().match(key).hasMatch();
}

QString VokLogRedact::redact(const QString& text)
{
    QString out;
    out.reserve(text.size());
    int last = 0;
    int from = 0;
    for (;;) {
        const QRegularExpressionMatch m = pairPattern().match(text, from);
        if (!m.hasMatch())
            break;
        if (!isSecretKey(m.captured(2)) || m.capturedLength(4) == 0) {
            // The value of a harmless pair may hold secret pairs itself, as the query
            // in "url=http://host/path?token=...": look again right after the separator.
            from = m.capturedEnd(3);
            continue;
        }
        out += text.midRef(last, m.capturedStart(4) - last);
        out += m.captured(4).startsWith(QLatin1Char('"')) ? QStringLiteral("\"***\"")
                                                          : QStringLiteral("***");
        last = m.capturedEnd(4);
        from = last;
    }
    out += text.midRef(last);
    return out;
}

QString VokLogRedact::redact(const QByteArray& utf8)
{
    return redact(QString::fromUtf8(utf8));
}

} // namespace Vok
