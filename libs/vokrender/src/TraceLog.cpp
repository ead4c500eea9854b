/*
 * Keeps one process-wide trace log in a function-local state that is created on first use. Trace
 * formats a message into a stack buffer and passes it to Write. Write checks again under the lock
 * and adds the level, module, id and thread id before calling the sink. Create and Destroy swap
 * the filter and the sink under the same lock.
 */
#include "TraceLog.h"

#include "Trace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct LogState
{
    std::mutex mutex;
    // Atomic, so Trace can skip all work without taking the mutex.
    std::atomic<bool> exists{false};
    int levelFilter = 0;
    TraceLog::Sink sink;
};

LogState& state()
{
    static LogState s;
    return s;
}

} // namespace

void TraceLog::Create(int levelFilter, Sink sink)
{
    LogState& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.levelFilter = levelFilter;
    s.sink = std::move(sink);
    s.exists = true;
}

void TraceLog::Destroy()
{
    LogState& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.exists = false;
    s.sink = Sink();
}

bool TraceLog::Exists()
{
    return state().exists;
}

void TraceLog::Write(int level, int module, int id, const char* message)
{
    LogState& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    // Checked again under the lock, because Destroy may run after Trace's lock-free check.
    if (!s.exists || !(s.levelFilter & level) || !s.sink)
        return;
    // Room for the message plus the fixed prefix; snprintf truncates anything longer.
    char line[kMaxMessageBytes + 128];
    std::snprintf(line, sizeof line, "%s%s:%5d;%10u; %s", LevelPrefix(level), ModuleName(module),
                  id, static_cast<unsigned>(syscall(SYS_gettid)), message);
    s.sink(line);
}

const char* TraceLog::LevelPrefix(int level)
{
    // Only single-bit levels have a prefix; a combined level gets blanks.
    switch (level) {
    case kTraceStateInfo:
        return "STATEINFO ; ";
    case kTraceWarning:
        return "WARNING   ; ";
    case kTraceError:
        return "ERROR     ; ";
    case kTraceCritical:
        return "CRITICAL  ; ";
    case kTraceApiCall:
        return "APICALL   ; ";
    case kTraceModuleCall:
        return "MODULECALL; ";
    case kTraceMemory:
        return "MEMORY    ; ";
    case kTraceTimer:
        return "TIMER     ; ";
    case kTraceStream:
        return "STREAM    ; ";
    case kTraceDebug:
        return "DEBUG     ; ";
    case kTraceInfo:
        return "DEBUGINFO ; ";
    default:
        return "            ";
    }
}

const char* TraceLog::ModuleName(int module)
{
    switch (module) {
    case kTraceUtility:
        return "UTILITY         ";
    case kTraceVideoRenderer:
        return "VIDEO RENDERER  ";
    case kTraceVideoRenderModule:
        return "VIDEO RENDER    ";
    default:
        return "                ";
    }
}

void Trace(int level, int module, int id, const char* format, ...)
{
    if (!TraceLog::Exists())
        return;
    char message[TraceLog::kMaxMessageBytes + 1];
    va_list args;
    va_start(args, format);
    // Messages longer than kMaxMessageBytes are cut.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    TraceLog::Write(level, module, id, message);
}
