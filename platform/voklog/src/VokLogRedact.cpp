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

bool isJsonMember(const QRegularExpressionMatch& m)
{
    return m.capturedLength(1) == 1 && m.capturedLength(3) == 1
           && m.captured(4) == QLatin1String(":");
}

// True when a JSON member's key ("key":) starts at `at`.
bool isJsonKeyAt(const QString& text, int at)
{
    const QRegularExpressionMatch m = keyPattern().match(text, at, QRegularExpression::NormalMatch,
                                                         QRegularExpression::AnchoredMatchOption);
    return m.hasMatch() && isJsonMember(m);
}

// End of a JSON string that starts at `start` (a quote): just past its closing quote, or
// the end of the text when it is not closed. A JSON string holds no line break; unless
// `overLines`, one ends it there.
int jsonStringEnd(const QString& text, int start, bool overLines)
{
    for (int i = start + 1; i < text.size(); ++i) {
        if (!overLines && isLineBreak(text.at(i)))
            return i;
        if (text.at(i) == QLatin1Char('\\')
            && (overLines || i + 1 == text.size() || !isLineBreak(text.at(i + 1))))
            ++i;
        else if (text.at(i) == QLatin1Char('"'))
            return i + 1;
    }
    return text.size();
}

// End of a JSON array or object that starts at `start`: just past its closing bracket,
// or the end of the text when it is not closed.
int jsonBlockEnd(const QString& text, int start)
{
    int depth = 0;
    for (int i = start; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            i = jsonStringEnd(text, i, true) - 1;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char(']') || c == QLatin1Char('}')) {
            if (--depth == 0)
                return i + 1;
        }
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

// The text a JSON string's content stands for; an escape it does not know stays as it is.
QString jsonUnescape(const QString& content)
{
    static const QString escaped = QStringLiteral("\"\\/bfnrt");
    static const QString meant = QStringLiteral("\"\\/\b\f\n\r\t");
    QString out;
    out.reserve(content.size());
    for (int i = 0; i < content.size(); ++i) {
        const QChar c = content.at(i);
        const int known = c == QLatin1Char('\\') && i + 1 < content.size()
                              ? escaped.indexOf(content.at(i + 1))
                              : -1;
        bool hex = false;
        const ushort unit = c == QLatin1Char('\\') && content.midRef(i + 1, 1) == QLatin1String("u")
                                    && content.midRef(i + 2, 4).size() == 4
                                ? content.midRef(i + 2, 4).toUShort(&hex, 16)
                                : 0;
        if (known >= 0) {
            out += meant.at(known);
            ++i;
        } else if (hex) {
            out += QChar(unit);
            i += 5;
        } else {
            out += c;
        }
    }
    return out;
}

// The content of a JSON string that stands for the text.
QString jsonEscape(const QString& text)
{
    static const QString meant = QStringLiteral("\"\\\b\f\n\r\t");
    static const QString escaped = QStringLiteral("\"\\bfnrt");
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        const int known = meant.indexOf(c);
        if (known >= 0)
            out += QLatin1Char('\\') + escaped.at(known);
        else if (c.unicode() < 0x20)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace

bool VokLogRedact::isSecretKey(const QString& key)
{
    return secretKeyPattern().match(key).hasMatch();
}

// A value runs to the end of the pair it belongs to, whatever it holds:
//  "key": "..."  a JSON string, to its closing quote;
//  "key": [..]   a JSON array or object (also after "key:" in text), to its closing
//                bracket;
//  "key": x      a JSON scalar, to the next "," "}" or "]";
//  key=value     a form or query pair, to the next "&";
//  key: value    text, to the end of the line.
// A secret's string, array or object runs on over line breaks; every other value ends at
// one. A quoted text followed by ":" is the next member's key, never a value. A secret's
// whole value becomes "***", inside its quotes or brackets (an empty value is left as it
// is). Harmless values may hold secret pairs themselves, as the query in
// "url=http://host/path?token=...", and are searched too. Any other quoted text is a
// string searched on its own, by what it stands for: so JSON inside a JSON string is
// searched, and nothing found inside a string reaches past its closing quote.
QString VokLogRedact::redact(const QString& text)
{
    QString out;
    out.reserve(text.size());
    int last = 0;
    int from = 0;
    int quote = -1; // the next quote at or after `from`; text.size() when there is none
    for (;;) {
        const QRegularExpressionMatch m = keyPattern().match(text, from);
        if (quote < from) {
            quote = text.indexOf(QLatin1Char('"'), from);
            if (quote < 0)
                quote = text.size();
        }
        // A quote before the next key, or one that opens the key without closing it,
        // starts a string.
        const int keyStart = m.hasMatch() ? m.capturedStart(0) : text.size();
        if (quote < keyStart || (m.hasMatch() && quote == keyStart && m.capturedLength(3) == 0)) {
            const int end = jsonStringEnd(text, quote, false);
            const int innerEnd = text.at(end - 1) == QLatin1Char('"') && end - 1 > quote ? end - 1
                                                                                         : end;
            const QString content = jsonUnescape(text.mid(quote + 1, innerEnd - quote - 1));
            const QString redacted = redact(content);
            if (redacted != content) {
                out += text.midRef(last, quote + 1 - last);
                out += jsonEscape(redacted);
                last = innerEnd;
            }
            from = end;
            continue;
        }
        if (!m.hasMatch())
            break;
        const int start = m.capturedEnd(0);
        const bool jsonMember = isJsonMember(m);
        const QChar first = start < text.size() ? text.at(start) : QChar();
        const bool quoted = jsonMember && first == QLatin1Char('"');
        if (!isSecretKey(m.captured(2)) || (quoted && isJsonKeyAt(text, start))) {
            from = m.capturedEnd(4);
            continue;
        }
        const bool block = m.captured(4) == QLatin1String(":")
                           && (first == QLatin1Char('[') || first == QLatin1Char('{'));
        int end;
        if (quoted)
            end = jsonStringEnd(text, start, true);
        else if (block)
            end = jsonBlockEnd(text, start);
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
        if (quoted) {
            out += QStringLiteral("\"***\"");
        } else if (block) {
            // The brackets stay, so what follows the value is not taken for part of it.
            const QChar close = text.at(end - 1);
            out += first + QStringLiteral("***");
            if (end - 1 > start && (close == QLatin1Char(']') || close == QLatin1Char('}')))
                out += close;
        } else {
            out += QStringLiteral("***");
        }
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
