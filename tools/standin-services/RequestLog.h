#pragma once

#include "FormDecoder.h"

#include <QByteArray>
#include <QString>

// Writes one log line per request: method, path, HTTP status, the reply's result code and
// the form items. Values of items whose names mark a secret (passwords and their digests,
// tokens, verification codes, keys) are written as "***"; in every other value control
// characters, blanks, "%", "=" and "&" are percent-encoded, so that a line stays one line.
class RequestLog
{
public:
    static void write(const QByteArray& method, const QString& path, int status,
                      const QString& code, const FormDecoder::Form* form, int bodyBytes);

private:
    // form is null when the body could not be decoded.
    static QString line(const QByteArray& method, const QString& path, int status,
                        const QString& code, const FormDecoder::Form* form, int bodyBytes);
};
