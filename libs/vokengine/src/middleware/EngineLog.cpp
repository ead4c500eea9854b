/*
 * Writes the engine's log to one file per run. open() creates <base>/logs/vok, opens a file named
 * from the start time, and routes every tinySAK debug level to writeLine with this object as the
 * callback argument. close() removes those callbacks before closing the file. m_mutex guards
 * m_file and m_path against writes from other threads.
 */
#include "EngineLog.h"

#include <system_error>

namespace {

std::string localTime(std::time_t time, const char* format)
{
    std::tm parts{};
    // localtime_r fills parts without sharing the static buffer that localtime uses.
    localtime_r(&time, &parts);
    char text[64] = {};
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

} // namespace

EngineLog::~EngineLog()
{
    close();
}

std::string EngineLog::fileName(std::time_t startTime)
{
    return "vokengine_log-" + localTime(startTime, "%Y-%m-%d-%H.%M.%S") + ".log";
}

bool EngineLog::open(const std::filesystem::path& baseFolder, std::time_t startTime)
{
    close();
    const std::filesystem::path folder = baseFolder / "logs" / "vok";
    std::error_code error;
    // A failure here is not checked on its own; it surfaces as the fopen failure below.
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path path = folder / fileName(startTime);
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_file = file;
        m_path = path;
    }
    // The argument is set before the callbacks, so writeLine always receives this object.
    tsk_debug_set_arg_data(this);
    tsk_debug_set_info_cb(writeLine);
    tsk_debug_set_warn_cb(writeLine);
    tsk_debug_set_error_cb(writeLine);
    tsk_debug_set_fatal_cb(writeLine);
    tsk_debug_set_level(TSK_DEBUG_LEVEL_INFO);

    tsk_debug_info("*****************************welcome********************************");
    tsk_debug_info("VokEngine Version: %s.%s.%s Build:  %s,%s)", "0", "5", "33", __DATE__,
                   __TIME__);
    tsk_debug_info("VokEngine Runing Time: %s.", localTime(startTime, "%Y-%m-%d-%H.%M.%S").c_str());
    return true;
}

void EngineLog::close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_file == nullptr)
        return;
    // Callbacks are removed under the mutex and before fclose, so no writeLine can reach the
    // closed file.
    tsk_debug_set_info_cb(nullptr);
    tsk_debug_set_warn_cb(nullptr);
    tsk_debug_set_error_cb(nullptr);
    tsk_debug_set_fatal_cb(nullptr);
    tsk_debug_set_arg_data(nullptr);
    std::fclose(m_file);
    m_file = nullptr;
}

bool EngineLog::isOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_file != nullptr;
}

std::filesystem::path EngineLog::filePath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_path;
}

void EngineLog::writeLine(const void* self, const char* line)
{
    auto* log = static_cast<EngineLog*>(const_cast<void*>(self));
    std::lock_guard<std::mutex> lock(log->m_mutex);
    // Lines arriving after close are ignored.
    if (log->m_file == nullptr)
        return;
    std::fputs(line, log->m_file);
    std::fputc('\n', log->m_file);
    // Each line is flushed at once, so the file is complete up to the last line if the process
    // ends.
    std::fflush(log->m_file);
}
