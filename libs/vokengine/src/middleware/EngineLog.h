#pragma once

#include "vokengine_export.h"
#include "tsk_debug.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>

// The source area named in error lines: the C API side or the call-signalling side.
constexpr const char* vokLogArea(const char* file)
{
    for (const char* p = file; *p != '\0'; ++p) {
        const char* a = p;
        const char* b = "events_scm";
        while (*b != '\0' && *a == *b) {
            ++a;
            ++b;
        }
        if (*b == '\0')
            return "src\\events_scm";
    }
    return "src\\middleware";
}

#define VOK_INFO(...) tsk_debug_info(__VA_ARGS__)
#define VOK_ERROR(...) tsk_debug_error(__func__, vokLogArea(__FILE__), __LINE__, __VA_ARGS__)

// The engine's log file: one dated file under <base>/logs/vok, fed by the tinySAK debug
// callbacks. Each line is written whole under one lock; no buffer is shared between
// callers.
class VOKENGINE_AUTOTEST_EXPORT EngineLog
{
public:
    EngineLog() = default;
    ~EngineLog();
    EngineLog(const EngineLog&) = delete;
    EngineLog& operator=(const EngineLog&) = delete;

    // Makes the folder, opens the file, installs the writer for every debug level and
    // writes the welcome lines. False leaves messages on the standard error stream.
    bool open(const std::filesystem::path& baseFolder, std::time_t startTime);
    void close();
    bool isOpen() const;

    std::filesystem::path filePath() const;

    // "vokengine_log-%Y-%m-%d-%H.%M.%S.log" for startTime in local time.
    static std::string fileName(std::time_t startTime);

private:
    static void writeLine(const void* self, const char* line);

    mutable std::mutex m_mutex;
    std::FILE* m_file = nullptr;
    std::filesystem::path m_path;
};
