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

// A key, quoted or not, and its separator with the blanks around it.
const QRegularExpression& keyPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("(\"?)([A-Za-z0-9_.-]+)(\"?)[ \\t]*([=:])[ \\t]*"));
    return pattern;
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// End of a JSON string that starts at `start` (a quote): just past its closing quote, or
// the end of the line when it is not closed on it.
int jsonStringEnd(const QString& text, int start)
{
    for (int i = start + 1; i < text.size(); ++i) {
        if (isLineBreak(text.at(i)))
            return i;
        if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size() && !isLineBreak(text.at(i + 1)))
            ++i;
        else if (text.at(i) == QLatin1Char('"'))
            return i + 1;
    }
    return text.size();
}

// First position from `start` holding one of `stops` or a line break.
int valueEnd(const QString& text, int start, const QString& stops)
{
    int i = start;
    while (i < text.size() && !isLineBreak(text.at(i)) && !stops.contains(text.at(i)))
        ++i;
    return i;
}

} // namespace

bool VokLogRedact::isSecretKey(const QString& key)
{
    return secretKeyPattern().match(key).hasMatch();
}

// A value runs to the end of the pair it belongs to, whatever it holds:
//  "key": "..."  a JSON string, to its closing quote;
//  "key": x      a JSON scalar, to the next "," "}" or "]";
//  key=value     a form or query pair, to the next "&";
//  key: value    text, to the end of the line.
// None of them ever runs past a line break. A secret's whole value becomes "***" (an
// empty value is left as it is). A harmless value may hold secret pairs itself, as the
// query in "url=http://host/path?token=...", and is searched too: a JSON string on its
// own, so nothing found inside it reaches past its closing quote.
QString VokLogRedact::redact(const QString& text)
{
    QString out;
    out.reserve(text.size());
    int last = 0;
    int from = 0;
    for (;;) {
        const QRegularExpressionMatch m = keyPattern().match(text, from);
        if (!m.hasMatch())
            break;
        const int start = m.capturedEnd(0);
        const bool jsonMember = m.capturedLength(1) == 1 && m.capturedLength(3) == 1
                                && m.captured(4) == QLatin1String(":");
        const bool quoted = jsonMember && start < text.size() && text.at(start) == QLatin1Char('"');
        if (!isSecretKey(m.captured(2))) {
            if (!quoted) {
                from = m.capturedEnd(4);
                continue;
            }
            const int end = jsonStringEnd(text, start);
            const int innerEnd = text.at(end - 1) == QLatin1Char('"') && end - 1 > start ? end - 1
                                                                                         : end;
            out += text.midRef(last, start + 1 - last);
            out += redact(text.mid(start + 1, innerEnd - start - 1));
            out += text.midRef(innerEnd, end - innerEnd);
            last = end;
            from = end;
            continue;
        }
        int end;
        if (quoted)
            end = jsonStringEnd(text, start);
        else if (jsonMember)
            end = valueEnd(text, start, QStringLiteral(",}]"));
        else if (m.captured(4) == QLatin1String("="))
            end = valueEnd(text, start, QStringLiteral("&"));
        else
            end = valueEnd(text, start, QString());
        if (end == start) {
            from = start;
            continue;
        }
        out += text.midRef(last, start - last);
        out += quoted ? QStringLiteral("\"***\"") : QStringLiteral("***");
        last = end;
        from = end;
    }
    out += text.midRef(last);
    return out;
}

QString VokLogRedact::redact(const QByteArray& utf8)
{
    return redact(QString::fromUtf8(utf8));
}

} // namespace Vok
