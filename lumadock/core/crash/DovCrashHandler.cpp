/*
 * Installs one handler for five fatal signals and, when one arrives, writes a report file and then
 * lets the signal end the process. install() stores the folder as bytes and the UTC offset, runs
 * backtrace() once, sets up the alternate stack and only then sets the handlers, so the handler
 * finds everything ready. onFatalSignal() builds the path from the folder and the local time of
 * day through formatFileName(), writes the report with writeReport() and names the file on stderr.
 * Line, a fixed-buffer appender, does all of the formatting there without allocating.
 */
#include "crash/DovCrashHandler.h"

#include "crash/DovSignalStack.h"

#include "VokLogManage.h"
#include "VokPrivateFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

// Everything the handler reads is prepared at install time: the folder as bytes and the
// offset of local time from UTC (the handler may not call the time-zone functions).
char g_folder[PATH_MAX];
// Added to the clock's UTC seconds to get the local time of day.
long g_utcOffsetSeconds = 0;

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The report lists at most this many frames, the innermost ones.
constexpr int kMaxFrames = 64;

// Appends text to a fixed buffer, cutting what does not fit; safe in a signal handler.
class Line
{
public:
    // Terminates at once, so a line with no text is already a valid empty string.
    Line(char* buffer, std::size_t size)
        : m_buffer(buffer)
        , m_size(size)
    {
        terminate();
    }

    Line& text(const char* text)
    {
        while (*text)
            put(*text++);
        return *this;
    }

    // Writes the digits last-first into a local array, pads with zeros up to minDigits, then
    // copies them in order: decimal(7, 2) gives "07", and 0 gives "0" because the loop runs at
    // least once.
    Line& decimal(unsigned long value, int minDigits = 1)
    {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = char('0' + value % 10);
            value /= 10;
        } while (value != 0 && count < int(sizeof digits));
        for (int i = count; i < minDigits; ++i)
            put('0');
        while (count > 0)
            put(digits[--count]);
        return *this;
    }

    Line& integer(long value)
    {
        if (value < 0)
            put('-');
        // Negating in unsigned arithmetic gives the magnitude even for LONG_MIN, whose negation
        // does not fit in long; -5 becomes "-" then 5.
        return decimal(value < 0 ? 0UL - static_cast<unsigned long>(value)
                                 : static_cast<unsigned long>(value));
    }

    Line& hex(std::uintptr_t value)
    {
        // Two hex digits per byte hold every nibble of the value: 0x1f comes out as "0x1f" and 0
        // as "0x0".
        char digits[2 * sizeof value];
        int count = 0;
        do {
            digits[count++] = "0123456789abcdef"[value & 0xf];
            value >>= 4;
        } while (value != 0);
        text("0x");
        while (count > 0)
            put(digits[--count]);
        return *this;
    }

    std::size_t length() const { return m_length; }

private:
    // Keeps the last byte for the terminator but counts every character, so length() is what the
    // whole text needs: with size 4, "abcde" leaves "abc" and length 5.
    void put(char c)
    {
        if (m_length + 1 < m_size)
            m_buffer[m_length] = c;
        ++m_length;
        terminate();
    }

    void terminate()
    {
        // The terminator goes right after the text, or into the last byte once the text was cut; a
        // zero-size buffer is never touched.
        if (m_size != 0)
            m_buffer[m_length < m_size ? m_length : m_size - 1] = '\0';
    }

    char* m_buffer;
    std::size_t m_size;
    std::size_t m_length = 0;
};

// Names the five handled signals; any other number prints "signal".
const char* signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

// Loops because write() may take only part of the text; an interrupted call is retried, and an
// error or a zero-byte write gives up without a report.
void writeAll(int fd, const char* text, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        length -= std::size_t(written);
    }
}

void writeText(int fd, const char* text)
{
    writeAll(fd, text, std::strlen(text));
}

void writeReport(int fd, int signal, const siginfo_t* info)
{
    // The header lines fit in 256 bytes, and Line cuts anything longer. A null info prints code 0
    // and address 0x0.
    char buffer[256];
    Line line(buffer, sizeof buffer);
    line.text("Signal: ").decimal(unsigned(signal)).text(" (").text(signalName(signal)).text(")\n");
    line.text("Code: ").integer(info ? info->si_code : 0).text("\n");
    line.text("Address: ").hex(std::uintptr_t(info ? info->si_addr : nullptr)).text("\n");
    line.text("Backtrace:\n");
    writeText(fd, buffer);

    void* frames[kMaxFrames];
    // backtrace_symbols_fd writes the frames straight to the file, one per line, without the
    // allocation that backtrace_symbols needs.
    const int count = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, count, fd);
}

void onFatalSignal(int signal, siginfo_t* info, void*)
{
    // The calls below may change errno; it is put back before the signal is raised again.
    const int savedErrno = errno;

    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // The C++ remainder keeps the sign, so a negative result is moved into 0..86399: -3600 becomes
    // 82800, which is 23:00:00.
    long seconds = long((now.tv_sec + g_utcOffsetSeconds) % 86400);
    if (seconds < 0)
        seconds += 86400;

    // install() allows a folder of at most PATH_MAX - 1 bytes; the extra 64 hold the slash and the
    // file name.
    char path[PATH_MAX + 64];
    Line pathLine(path, sizeof path);
    pathLine.text(g_folder).text("/");
    const std::size_t folderLength = pathLine.length();
    // Example: 9:05:03 with 42,000,000 ns gives hours 9, minutes 5, seconds 3 and milliseconds 42,
    // each padded to two or three digits.
    DovCrashHandler::formatFileName(path + folderLength, sizeof path - folderLength,
                                    int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60),
                                    int(now.tv_nsec / 1000000));

    // O_TRUNC makes a report from the same millisecond replace the older file; mode 0600 keeps it
    // to the user alone.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        writeReport(fd, signal, info);
        ::close(fd);
        writeText(STDERR_FILENO, "Crash report written to ");
    } else {
        writeText(STDERR_FILENO, "Crash report could not be written to ");
    }
    writeText(STDERR_FILENO, path);
    writeText(STDERR_FILENO, "\n");

    // The handler was reset to the default action on entry: the signal, pending until
    // this returns, ends the process as it would have without a handler.
    errno = savedErrno;
    ::raise(signal);
}

} // namespace

bool DovCrashHandler::install(const QString& folder)
{
    const QString absolute = QDir(folder).absolutePath();
    const QByteArray bytes = QFile::encodeName(absolute);
    // The byte length must leave room for the terminator, which the memcpy below copies from the
    // QByteArray's data.
    if (folder.isEmpty() || std::size_t(bytes.size()) >= sizeof g_folder
        || !Vok::VokPrivateFiles::makeFolder(absolute)) {
        Vok::VokLogManage::instance()->warn(
            QStringLiteral("DovCrashHandler::install cannot use the folder %1").arg(folder));
        return false;
    }
    std::memcpy(g_folder, bytes.constData(), std::size_t(bytes.size()) + 1);
    g_utcOffsetSeconds = QDateTime::currentDateTime().offsetFromUtc();

    // The first backtrace() loads the unwinder, which a signal handler may not do.
    void* frame[1];
    ::backtrace(frame, 1);

    // Without an alternate stack the handlers are still installed and run on the thread's own
    // stack.
    if (!DovSignalStack::install()) {
        Vok::VokLogManage::instance()->warn(
            QStringLiteral("DovCrashHandler::install has no alternate signal stack"));
    }

    struct sigaction action
    {
    };
    action.sa_sigaction = onFatalSignal;
    // SA_SIGINFO selects the three-argument handler, SA_ONSTACK runs it on the alternate stack,
    // and SA_RESETHAND restores the default action that the final raise() relies on.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    bool installed = true;
    for (const int signal : kSignals)
        installed = ::sigaction(signal, &action, nullptr) == 0 && installed;
    Vok::VokLogManage::instance()->debug(
        QStringLiteral("DovCrashHandler::install reports go to %1").arg(absolute));
    return installed;
}

QString DovCrashHandler::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
           + QStringLiteral("/crashes");
}

std::size_t DovCrashHandler::formatFileName(char* out, std::size_t size, int hours, int minutes,
                                            int seconds, int milliseconds)
{
    // Fields are zero-padded but not range-checked; a value over 99 just takes more digits.
    Line name(out, size);
    name.decimal(unsigned(hours), 2).text(u8"时");
    name.decimal(unsigned(minutes), 2).text(u8"分");
    name.decimal(unsigned(seconds), 2).text(u8"秒");
    name.decimal(unsigned(milliseconds), 3).text(".dmp");
    return name.length();
}
