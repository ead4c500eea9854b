#pragma once

#include "voklog_export.h"

#include <QString>

namespace Vok {

// One line to the process logger (VokLogManage) at each level, for code that only writes
// lines and needs no logger of its own. Safe from any thread.
VOKLOG_EXPORT void logDebug(const QString& text);
VOKLOG_EXPORT void logInfo(const QString& text);
VOKLOG_EXPORT void logWarn(const QString& text);

} // namespace Vok
