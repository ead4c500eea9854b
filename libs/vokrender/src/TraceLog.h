#pragma once

#include "vokrender_export.h"

#include <functional>
#include <mutex>

// Receiver of trace lines. Nothing in the render library creates one; a program or test
// that wants the lines creates the process-wide log with a sink.
class VOKRENDER_AUTOTEST_EXPORT TraceLog
{
public:
    static constexpr int kMaxMessageBytes = 2047;

    using Sink = std::function<void(const char* line)>;

    static void Create(int levelFilter, Sink sink);
    static void Destroy();
    static bool Exists();

    // Formats one line ("<level prefix><module>:<id>;<thread id>; <message>") and hands
    // it to the sink, when a log exists and the level passes its filter.
    static void Write(int level, int module, int id, const char* message);

    static const char* LevelPrefix(int level);

private:
    static const char* ModuleName(int module);
};
