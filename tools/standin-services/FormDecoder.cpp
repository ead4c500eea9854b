/*
 * Decodes a form body in one pass: it splits it at "&", percent-decodes each part's name and value
 * separately, and stores the items in order along with a name-to-position index. The index makes
 * has and value lookups constant-time and lets decode reject a repeated name. missingItem checks
 * every listed name for presence before it checks any for emptiness.
 */
#include "FormDecoder.h"

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Any character outside 0-9, a-f and A-F is not a hex digit.
    return -1;
}

} // namespace

bool FormDecoder::Form::has(const QString& name) const
{
    return m_index.contains(name);
}

QString FormDecoder::Form::value(const QString& name) const
{
    const int at = m_index.value(name, -1);
    return at < 0 ? QString() : m_items.at(at).second;
}

QString FormDecoder::Form::missingItem(const QStringList& items, const QStringList& needed) const
{
    // Presence is checked for all names first: with items {a, b} and needed {a}, a body "a=" gives
    // "the item b is missing", not that a is empty.
    for (const QString& name : items)
        if (!has(name))
            return QStringLiteral("the item %1 is missing").arg(name);
    for (const QString& name : needed)
        if (value(name).isEmpty())
            return QStringLiteral("the item %1 is empty").arg(name);
    return QString();
}

bool FormDecoder::percentDecode(const QByteArray& text, QString* decoded)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%') {
            // A "%" with fewer than two hex digits after it fails: "%4" at the end gives low -1,
            // while "%41" gives 'A' and skips both digits.
            const int high = i + 1 < text.size() ? hexValue(text.at(i + 1)) : -1;
            const int low = i + 2 < text.size() ? hexValue(text.at(i + 2)) : -1;
            if (high < 0 || low < 0)
                return false;
            bytes += char(high * 16 + low);
            i += 2;
        } else {
            bytes += c;
        }
    }
    *decoded = QString::fromUtf8(bytes);
    // Invalid UTF-8 comes back as replacement characters and does not survive the round trip.
    return decoded->toUtf8() == bytes;
}

bool FormDecoder::decode(const QByteArray& body, Form* form, QString* error)
{
    Form result;
    const QList<QByteArray> parts = body.split('&');
    for (const QByteArray& part : parts) {
        // Empty parts, from "&&" or a leading or trailing "&", are skipped.
        if (part.isEmpty())
            continue;
        const int equals = part.indexOf('=');
        QString name;
        QString value;
        // Only the first "=" splits: "a=b=c" gives name a and value "b=c", and a part without "="
        // gives its name with an empty value.
        if (!percentDecode(equals < 0 ? part : part.left(equals), &name)
            || !percentDecode(equals < 0 ? QByteArray() : part.mid(equals + 1), &value)) {
            *error = QStringLiteral("the body is not form-encoded UTF-8");
            return false;
        }
        if (name.isEmpty()) {
            *error = QStringLiteral("the body holds an item without a name");
            return false;
        }
        if (result.has(name)) {
            *error = QStringLiteral("the body holds the item %1 twice").arg(name);
            return false;
        }
        result.m_index.insert(name, result.m_items.size());
        result.m_items.append(qMakePair(name, value));
    }
    *form = std::move(result);
    return true;
}
