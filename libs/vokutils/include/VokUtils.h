#pragma once

#include "vokutils_export.h"

#include <QString>

// Lower-case hexadecimal MD5 digest (32 digits) of the text's UTF-8 bytes.
VOKUTILS_EXPORT QString StringToMD5(const QString& text);

// The library's version, "major.minor.patch".
VOKUTILS_EXPORT QString VokUtilsVersion();
