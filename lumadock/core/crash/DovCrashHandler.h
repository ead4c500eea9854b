#pragma once

#include <QString>

#include <cstddef>

// Writes a text report when the program dies of a fatal signal (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT): the signal, its code, the faulting address and a backtrace, into a
// file named after the local time of day ("HH时mm分ss秒zzz.dmp") in the reports folder.
// The handler runs on an alternate stack, so a stack overflow is reported too, on every
// thread (DovSignalStack); it uses only async-signal-safe calls, shows nothing, and then
// lets the signal end the process.
class DovCrashHandler
{
public:
    // Creates the folder and installs the handler; false when the folder cannot be made
    // or a signal's handler cannot be set. A later call moves the reports to the new
    // folder.
    static bool install(const QString& folder);

    // "crashes" under the user's application data.
    static QString defaultFolder();

    // The report's file name for a time of day, into out (always terminated when size
    // is not 0); returns the length it needs, without the terminator. Safe in a signal
    // handler.
    static std::size_t formatFileName(char* out, std::size_t size, int hours, int minutes,
                                      int seconds, int milliseconds);
};
