/*
 * Builds one log line from a request's method, path, status, result code and form items, and
 * writes it at info level through the program's log manager. Every text part goes through escaped,
 * so no value can start a new line or forge a "name=value" pair.
 */
#include "RequestLog.h"

#include "VokLogManage.h"
#include "VokLogRedact.h"

#include <QUrl>

namespace {

// Escapes what could break the line or be mistaken for a separator (control characters,
// blanks, "%", "=", "&"); other text, non-ASCII included, stays readable.
QString escaped(const QString& text)
{
    // Bytes that QUrl::toPercentEncoding would otherwise encode but that stay as they are. The
    // bytes 0x80 to 0xff keep UTF-8 sequences whole, so non-ASCII text stays readable. Letters,
    // digits and "-._~" are never encoded.
    static const QByteArray readable = [] {
        QByteArray bytes("@:/,;+*!'()[]{}$#?<>|^`\"");
        for (int byte = 0x80; byte <= 0xff; ++byte)
            bytes += char(byte);
        return bytes;
    }();
    return QString::fromUtf8(QUrl::toPercentEncoding(text, readable));
}

} // namespace

QString RequestLog::line(const QByteArray& method, const QString& path, int status,
                         const QString& code, const FormDecoder::Form* form, int bodyBytes)
{
    QString text = QStringLiteral("%1 %2 status=%3 code=%4")
                       .arg(escaped(QString::fromLatin1(method)), escaped(path))
                       .arg(status)
                       .arg(escaped(code));
    // An undecoded body is logged by its size only, never by its content.
    if (!form)
        return text + QStringLiteral(" body=(%1 bytes)").arg(bodyBytes);
    for (const FormDecoder::Form::Item& item : form->items()) {
        // The secret check looks at the raw name, and a secret value is replaced before any
        // escaping, so it never reaches the line.
        const QString value = Vok::VokLogRedact::isSecretKey(item.first)
                                  ? QStringLiteral("***")
                                  : Vok::VokLogManage::cut(escaped(item.second));
        text += QLatin1Char(' ') + escaped(item.first) + QLatin1Char('=') + value;
    }
    return text;
}

void RequestLog::write(const QByteArray& method, const QString& path, int status,
                       const QString& code, const FormDecoder::Form* form, int bodyBytes)
{
    Vok::VokLogManage::instance()->info(line(method, path, status, code, form, bodyBytes));
}
