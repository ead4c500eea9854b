#include "VokLogRedact.h"

#include <algorithm>
#include <iterator>

namespace Vok {

namespace {

// Words that make a key a secret's, lower case.
const char* const kSecretWords[] = {
    "password",  "passwd", "pwd",        "passcode",    "token",   "secret",
    "digest",    "md5",    "verifycode", "verify_code", "smscode", "authcode",
    "checkcode", "vcode",  "privatekey", "private_key", "prikey"};

bool isKeyChar(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
           || u == '.' || u == '-';
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

bool isJsonSpace(QChar c)
{
    return isBlank(c) || isLineBreak(c);
}

bool isHexDigit(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// The text a JSON string's content stands for; an escape it does not know stays as it is.
// "\u" stands for a character only with exactly four hex digits after it: no blank, sign
// or "0x" of a number's wider spelling.
QString jsonUnescape(QStringView content)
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
        const bool hex = c == QLatin1Char('\\') && i + 5 < content.size()
                         && content.at(i + 1) == QLatin1Char('u')
                         && std::all_of(content.begin() + i + 2, content.begin() + i + 6,
                                        isHexDigit);
        if (known >= 0) {
            out += meant.at(known);
            ++i;
        } else if (hex) {
            out += QChar(content.mid(i + 2, 4).toString().toUShort(nullptr, 16));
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

// One pass over a text, left to right; every position is looked at a bounded number of
// times, so the time grows with the length of the text. Strings are searched on their
// own, as their content: each level of strings inside strings needs twice the escapes of
// the one around it, so there are few levels.
class Redactor
{
public:
    explicit Redactor(const QString& text)
        : m_text(text)
        , m_end(text.size())
    {
    }

    QString run();

private:
    // A reading of a line, or the rest of one, on its own: keys are looked for from
    // `start` up to the line's end (their values may run on past it). It only tells how
    // far it would hide.
    Redactor(const QString& text, int start, int lineEnd)
        : m_text(text)
        , m_start(start)
        , m_end(lineEnd)
        , m_copied(start)
        , m_oneLine(true)
    {
    }

    // A key with its separator ('=' or ':') and the blanks around it.
    struct Key
    {
        bool found = false;
        int next = 0;      // where scanning goes on when no key is found here
        int nameStart = 0; // the key's name, without quotes
        int nameEnd = 0;
        QString spelled; // the name a quoted key spelled with escapes stands for
        int separator = 0;
        int valueStart = 0; // past the blanks after the separator
        bool jsonMember = false;
    };

    Key keyAt(int at) const;
    int searchString(int quote);
    int hideValues(const Key& key);
    int coverLastLine(int end);
    bool spansLines(int start, int end) const;
    int hide(int start, int end, const QString& replacement);
    int jsonValueEnd(int start) const;
    int jsonStringEnd(int start, bool overLines) const;
    int jsonBlockEnd(int start) const;
    int valueEnd(int start, QLatin1String stops) const;
    int skip(int at, bool (*space)(QChar)) const;

    const QString& m_text;
    const int m_start = 0;
    const int m_end; // keys are looked for before this
    QString m_out;
    int m_copied = 0;    // m_text before this is in m_out
    int m_changedTo = 0; // the end of the last part of m_text changed in m_out
    const bool m_oneLine = false;
};

QString Redactor::run()
{
    m_out.reserve(m_end - m_start);
    int at = m_start;
    while (at < m_end) {
        const QChar c = m_text.at(at);
        if (c != QLatin1Char('"') && !isKeyChar(c)) {
            ++at;
            continue;
        }
        const Key key = keyAt(at);
        if (!key.found)
            at = c == QLatin1Char('"') ? searchString(at) : key.next;
        else if (!VokLogRedact::isSecretKey(
                     key.spelled.isNull() ? m_text.mid(key.nameStart, key.nameEnd - key.nameStart)
                                          : key.spelled))
            at = key.separator + 1;
        else
            at = hideValues(key);
    }
    if (!m_oneLine)
        m_out += m_text.midRef(m_copied);
    return m_out;
}

// A key starts at `at`: a word of key characters, quoted or not, then its separator. A
// quoted key may have line breaks around a ':', as JSON allows. A quote that opens a key
// without closing it starts a string.
Redactor::Key Redactor::keyAt(int at) const
{
    Key key;
    const bool opened = m_text.at(at) == QLatin1Char('"');
    int i = opened ? at + 1 : at;
    key.nameStart = i;
    while (i < m_text.size() && isKeyChar(m_text.at(i)))
        ++i;
    // A quoted key may spell its characters with escapes ("\u0064igest"): its name is
    // what it stands for.
    if (opened && i < m_text.size() && m_text.at(i) == QLatin1Char('\\')) {
        const int end = jsonStringEnd(at, false);
        const QString name = end - 1 > at && m_text.at(end - 1) == QLatin1Char('"')
                                 ? jsonUnescape(QStringView(m_text).mid(at + 1, end - at - 2))
                                 : QString();
        if (!name.isEmpty() && std::all_of(name.begin(), name.end(), isKeyChar)) {
            key.spelled = name;
            i = end - 1;
        }
    }
    key.nameEnd = i;
    key.next = qMax(i, at + 1);
    if (key.nameEnd == key.nameStart)
        return key;
    const bool closed = i < m_text.size() && m_text.at(i) == QLatin1Char('"');
    if (closed)
        ++i;
    const bool quoted = opened && closed;
    i = skip(i, quoted ? isJsonSpace : isBlank);
    if (i == m_text.size() || (m_text.at(i) != QLatin1Char('=') && m_text.at(i) != QLatin1Char(':'))
        || (opened && !closed))
        return key;
    key.found = true;
    key.separator = i;
    key.jsonMember = quoted && m_text.at(i) == QLatin1Char(':');
    key.valueStart = skip(i + 1, key.jsonMember ? isJsonSpace : isBlank);
    return key;
}

// A string that is no key's value: its content is searched on its own, by what it stands
// for, so nothing found inside reaches past its closing quote. It ends at a line break
// when it is not closed before one. Returns where the string ends.
int Redactor::searchString(int quote)
{
    const int end = jsonStringEnd(quote, false);
    const bool closed = end - 1 > quote && m_text.at(end - 1) == QLatin1Char('"');
    const int contentEnd = closed ? end - 1 : end;
    const QStringView raw = QStringView(m_text).mid(quote + 1, contentEnd - quote - 1);
    // Without a separator or an escape that could stand for one, it holds no pair.
    if (std::none_of(raw.begin(), raw.end(), [](QChar c) {
            return c == QLatin1Char('=') || c == QLatin1Char(':') || c == QLatin1Char('\\');
        }))
        return end;
    const QString content = jsonUnescape(raw);
    const QString redacted = Redactor(content).run();
    if (redacted != content)
        hide(quote + 1, contentEnd, jsonEscape(redacted));
    return end;
}

// A secret's value runs to the end of the pair it belongs to, whatever it holds:
//  "key": "..."  a JSON string, to its closing quote, over line breaks;
//  "key": [..]   a JSON array or object (also after "key:" in text), to its closing
//                bracket;
//  "key": x      a JSON scalar, to the next "," "}" or "]";
//  key=value     a form or query pair, to the next "&" or line break;
//  key: value    text, to the end of the line.
// The whole value becomes "***", inside its quotes or brackets; an empty value is left
// as it is. A string or bracket followed by ':' may be the value or the next key: what
// comes after the ':' is hidden too. Returns where scanning goes on.
int Redactor::hideValues(const Key& key)
{
    const int start = key.valueStart;
    const bool colon = m_text.at(key.separator) == QLatin1Char(':');
    const QChar first = start < m_text.size() ? m_text.at(start) : QChar();
    const bool block = colon && (first == QLatin1Char('[') || first == QLatin1Char('{'));
    if (key.jsonMember || block) {
        int separator = key.separator;
        int valueStart = start;
        int end = jsonValueEnd(valueStart);
        while (end > valueStart) {
            const QChar opening = m_text.at(valueStart);
            const QChar closing = m_text.at(end - 1);
            const bool scalar = opening != QLatin1Char('"') && opening != QLatin1Char('[')
                                && opening != QLatin1Char('{');
            if (opening == QLatin1Char('"')) {
                hide(valueStart, end, QStringLiteral("\"***\""));
            } else if (!scalar) {
                // The brackets stay, so what follows is not taken for part of the value.
                const bool closed = end - 1 > valueStart
                                    && (closing == QLatin1Char(']') || closing == QLatin1Char('}'));
                hide(valueStart, end,
                     opening + QStringLiteral("***") + (closed ? QString(closing) : QString()));
            } else {
                hide(valueStart, end, QStringLiteral("***"));
            }
            if (!m_oneLine && spansLines(separator, end)) {
                const int covered = coverLastLine(end);
                if (covered > end)
                    return covered;
            }
            const int after = skip(end, isJsonSpace);
            if (scalar || after == m_text.size() || m_text.at(after) != QLatin1Char(':'))
                return end;
            separator = after;
            valueStart = skip(after + 1, isJsonSpace);
            end = jsonValueEnd(valueStart);
        }
        return end;
    }
    const int end = valueEnd(start, colon ? QLatin1String() : QLatin1String("&"));
    return end > start ? hide(start, end, QStringLiteral("***")) : start;
}

// A value that ends on a later line than its separator may have been taken from that
// line's own text, or closed by a quote or bracket of it: the rest of that line is no
// longer known for what it is, and is hidden too (unless it holds nothing but closing
// brackets, commas and blanks), along with any value running on past the line's end
// that a reading of the line on its own, or of its rest, finds. Returns where scanning
// goes on.
int Redactor::coverLastLine(int end)
{
    int extent = end;
    for (int from = end;; from = extent) {
        int lineStart = from;
        while (lineStart > 0 && !isLineBreak(m_text.at(lineStart - 1)))
            --lineStart;
        const int lineEnd = valueEnd(from, QLatin1String());
        Redactor line(m_text, lineStart, lineEnd);
        line.run();
        Redactor onward(m_text, from, lineEnd);
        onward.run();
        extent = std::max({lineEnd, line.m_changedTo, onward.m_changedTo});
        if (extent == lineEnd)
            break;
    }
    const QStringRef rest = m_text.midRef(end, extent - end);
    if (std::all_of(rest.begin(), rest.end(), [](QChar c) {
            return isBlank(c) || c == QLatin1Char(',') || c == QLatin1Char(']')
                   || c == QLatin1Char('}');
        }))
        return end;
    return hide(end, extent, QStringLiteral("***"));
}

bool Redactor::spansLines(int start, int end) const
{
    const QStringRef part = m_text.midRef(start, end - start);
    return part.contains(QLatin1Char('\n')) || part.contains(QLatin1Char('\r'));
}

// Two hidden parts that meet become one "***", as a second reading would see them.
int Redactor::hide(int start, int end, const QString& replacement)
{
    const QString stars = QStringLiteral("***");
    const bool joins = start == m_copied && start == m_changedTo && replacement == stars
                       && m_out.endsWith(stars);
    m_out += m_text.midRef(m_copied, start - m_copied);
    if (!joins)
        m_out += replacement;
    m_copied = end;
    m_changedTo = end;
    return end;
}

// End of a JSON value starting at `start`: a string, array or object to its closing
// quote or bracket, anything else to the next "," "}" or "]".
int Redactor::jsonValueEnd(int start) const
{
    const QChar first = start < m_text.size() ? m_text.at(start) : QChar();
    if (first == QLatin1Char('"'))
        return jsonStringEnd(start, true);
    if (first == QLatin1Char('[') || first == QLatin1Char('{'))
        return jsonBlockEnd(start);
    return valueEnd(start, QLatin1String(",}]"));
}

// End of a JSON string that starts at `start` (a quote): just past its closing quote, or
// the end of the text when it is not closed. A JSON string holds no line break; unless
// `overLines`, one ends it there.
int Redactor::jsonStringEnd(int start, bool overLines) const
{
    for (int i = start + 1; i < m_text.size(); ++i) {
        const QChar c = m_text.at(i);
        if (!overLines && isLineBreak(c))
            return i;
        if (c == QLatin1Char('\\')
            && (overLines || i + 1 == m_text.size() || !isLineBreak(m_text.at(i + 1))))
            ++i;
        else if (c == QLatin1Char('"'))
            return i + 1;
    }
    return m_text.size();
}

// End of a JSON array or object that starts at `start`: just past its closing bracket,
// or the end of the text when it is not closed.
int Redactor::jsonBlockEnd(int start) const
{
    int depth = 0;
    for (int i = start; i < m_text.size(); ++i) {
        const QChar c = m_text.at(i);
        if (c == QLatin1Char('"')) {
            i = jsonStringEnd(i, true) - 1;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char(']') || c == QLatin1Char('}')) {
            if (--depth == 0)
                return i + 1;
        }
    }
    return m_text.size();
}

// First position from `start` holding one of `stops` or a line break.
int Redactor::valueEnd(int start, QLatin1String stops) const
{
    int i = start;
    while (i < m_text.size() && !isLineBreak(m_text.at(i)) && !stops.contains(m_text.at(i)))
        ++i;
    return i;
}

int Redactor::skip(int at, bool (*space)(QChar)) const
{
    while (at < m_text.size() && space(m_text.at(at)))
        ++at;
    return at;
}

} // namespace

// A key is secret when its last part (after the last '.' or '-') names a password,
// digest, token, secret, verification code or private key.
bool VokLogRedact::isSecretKey(const QString& key)
{
    if (key.isEmpty() || !std::all_of(key.begin(), key.end(), isKeyChar))
        return false;
    const int dot = qMax(key.lastIndexOf(QLatin1Char('.')), key.lastIndexOf(QLatin1Char('-')));
    const QString last = key.mid(dot + 1).toLower();
    return std::any_of(std::begin(kSecretWords), std::end(kSecretWords),
                       [&last](const char* word) { return last.contains(QLatin1String(word)); });
}

QString VokLogRedact::redact(const QString& text)
{
    return Redactor(text).run();
}

QString VokLogRedact::redact(const QByteArray& utf8)
{
    return redact(QString::fromUtf8(utf8));
}

} // namespace Vok
