#pragma once

#include "voklog_export.h"

#include <QString>

namespace Vok {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

// Receives every log line as it is written; used by tests to capture lines.
// write() may be called from any thread.
class VOKLOG_EXPORT VokLogSink
{
public:
    virtual ~VokLogSink();
    virtual void write(LogLevel level, int module, const QString& line) = 0;
};

} // namespace Vok
