#pragma once

#include <QString>

// Lower-case hexadecimal MD5 digest (32 digits) of the text's UTF-8 bytes.
QString StringToMD5(const QString& text);

// The library's version, "major.minor.patch".
QString VokUtilsVersion();
