#pragma once

#include "voklog_export.h"

#include <QString>

namespace Vok {

// Hides secrets before text reaches a log: in "key=value" pairs (form bodies, query
// strings), "key":"value" pairs (JSON) and "key: value" text whose key names a password,
// digest, token, secret, verification code or private key, the whole value becomes "***",
// whatever follows it; a value that ends on a later line than its key hides the rest of
// that line too. The time taken grows with the length of the text.
class VOKLOG_EXPORT VokLogRedact
{
public:
    static QString redact(const QString& text);
    static QString redact(const QByteArray& utf8);
    static bool isSecretKey(const QString& key);
};

} // namespace Vok
