/*
 * Routes debug lines by level. An atomic level is checked before any formatting. Each line is
 * built into a fixed stack buffer, and the callback for that level is looked up under a mutex. The
 * callback is then called outside the lock, or the line goes to standard error when no callback is
 * installed.
 */
#include "tsk_debug.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace {

// One mutex guards the shared argument and all four callbacks, which are read and written
// together.
struct DebugTargets
{
    std::mutex mutex;
    const void* arg = nullptr;
    tsk_debug_f info = nullptr;
    tsk_debug_f warn = nullptr;
    tsk_debug_f error = nullptr;
    tsk_debug_f fatal = nullptr;
};

DebugTargets& targets()
{
    static DebugTargets instance;
    return instance;
}

std::atomic<int>& level()
{
    // The level is atomic so the checks in each tsk_debug_ function can read it without taking the
    // mutex.
    static std::atomic<int> instance{TSK_DEBUG_LEVEL_ERROR};
    return instance;
}

// The member pointer picks which of the four callback fields to set, so each public setter is a
// single call.
void setCallback(tsk_debug_f DebugTargets::*slot, tsk_debug_f cb)
{
    DebugTargets& t = targets();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.*slot = cb;
}

// Formats prefix + message into a line of its own (cut at TSK_DEBUG_LINE_MAX) and hands
// it to the callback in slot, or to standard error when none is installed.
void emit(tsk_debug_f DebugTargets::*slot, const std::string& prefix, const char* format,
          va_list args)
{
    char line[TSK_DEBUG_LINE_MAX];
    // When the prefix alone fills the buffer, snprintf cuts it and used is at least the buffer
    // size, so the message is skipped below.
    int used = std::snprintf(line, sizeof line, "%s", prefix.c_str());
    if (used < 0)
        return;
    if (static_cast<size_t>(used) < sizeof line && format)
        std::vsnprintf(line + used, sizeof line - static_cast<size_t>(used), format, args);

    // The callback and argument are copied under the lock and called after it is released. A
    // callback can therefore call the set functions without deadlocking, and several threads can
    // be inside callbacks at once.
    tsk_debug_f cb;
    const void* arg;
    {
        DebugTargets& t = targets();
        std::lock_guard<std::mutex> lock(t.mutex);
        cb = t.*slot;
        arg = t.arg;
    }
    if (cb)
        cb(arg, line);
    else
        std::fprintf(stderr, "%s\n", line);
}

std::string locatedPrefix(const char* kind, const char* function, const char* file, unsigned line)
{
    // For example, ("***ERROR: ", "f", "a.c", 7) gives ***ERROR: function: "f()", then a newline
    // and file: "a.c", then line: "7", then MSG: with a space before each newline. A null function
    // or file becomes empty.
    return std::string(kind) + "function: \"" + (function ? function : "") + "()\" \nfile: \""
           + (file ? file : "") + "\" \nline: \"" + std::to_string(line) + "\" \nMSG: ";
}

} // namespace

void tsk_debug_set_level(int value)
{
    level().store(value);
}

int tsk_debug_get_level(void)
{
    return level().load();
}

void tsk_debug_set_arg_data(const void* arg)
{
    DebugTargets& t = targets();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.arg = arg;
}

void tsk_debug_set_info_cb(tsk_debug_f cb)
{
    setCallback(&DebugTargets::info, cb);
}
void tsk_debug_set_warn_cb(tsk_debug_f cb)
{
    setCallback(&DebugTargets::warn, cb);
}
void tsk_debug_set_error_cb(tsk_debug_f cb)
{
    setCallback(&DebugTargets::error, cb);
}
void tsk_debug_set_fatal_cb(tsk_debug_f cb)
{
    setCallback(&DebugTargets::fatal, cb);
}

void tsk_debug_info(const char* format, ...)
{
    // Returning before va_start skips all formatting work when the level filters the message out.
    if (tsk_debug_get_level() < TSK_DEBUG_LEVEL_INFO)
        return;
    va_list args;
    va_start(args, format);
    // The va_list is consumed once, by the single vsnprintf inside emit.
    emit(&DebugTargets::info, "*INFO: ", format, args);
    va_end(args);
}

void tsk_debug_warn(const char* format, ...)
{
    if (tsk_debug_get_level() < TSK_DEBUG_LEVEL_WARN)
        return;
    va_list args;
    va_start(args, format);
    emit(&DebugTargets::warn, "**WARN: ", format, args);
    va_end(args);
}

void tsk_debug_error(const char* function, const char* file, unsigned line, const char* format, ...)
{
    if (tsk_debug_get_level() < TSK_DEBUG_LEVEL_ERROR)
        return;
    va_list args;
    va_start(args, format);
    emit(&DebugTargets::error, locatedPrefix("***ERROR: ", function, file, line), format, args);
    va_end(args);
}

void tsk_debug_fatal(const char* function, const char* file, unsigned line, const char* format, ...)
{
    if (tsk_debug_get_level() < TSK_DEBUG_LEVEL_FATAL)
        return;
    va_list args;
    va_start(args, format);
    emit(&DebugTargets::fatal, locatedPrefix("***FATAL: ", function, file, line), format, args);
    va_end(args);
}

void tsk_debug_reset(void)
{
    // The level is reset atomically before the lock is taken, so the level and the callbacks are
    // not cleared as one step.
    level().store(TSK_DEBUG_LEVEL_ERROR);
    DebugTargets& t = targets();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.arg = nullptr;
    t.info = t.warn = t.error = t.fatal = nullptr;
}
