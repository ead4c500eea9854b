/*
 * Gives the lowercase hex MD5 of a string's UTF-8 bytes, and the version "0.0.1".
 */
#include "VokUtils.h"

#include <QCryptographicHash>

QString StringToMD5(const QString& text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString VokUtilsVersion()
{
    return QStringLiteral("%1.%2.%3").arg(0).arg(0).arg(1);
}
