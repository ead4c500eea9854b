#pragma once

#include <X11/Xlib.h>

// Counts the X errors raised on one connection while it lives, instead of letting
// Xlib's default handler end the process (a window may vanish between two requests).
// Errors of other connections go on to the handler that was installed before. Traps of
// one connection nest; every trap alive sees each error. One thread per connection.
class X11ErrorTrap
{
public:
    explicit X11ErrorTrap(Display* display);
    ~X11ErrorTrap();

    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Waits for every request sent so far; true when one of them failed.
    bool failed();

    int lastErrorCode() const { return m_lastErrorCode; }
    // Errors handled so far, without waiting for any.
    int errorCount() const { return m_errors; }

    // Remembers whether the request numbered serial fails.
    void watch(unsigned long serial);
    bool watchedFailed() const { return m_watchedFailed; }

private:
    // Errors come before the reply of a later request: once the last request sent is
    // known to be processed, every error is in and no round trip is needed.
    void syncIfPending();
    static int handle(Display* display, XErrorEvent* event);

    static X11ErrorTrap* s_current;

    Display* m_display;
    X11ErrorTrap* m_outer = nullptr;
    XErrorHandler m_previous = nullptr;
    int m_errors = 0;
    int m_lastErrorCode = 0;
    unsigned long m_watched = 0;
    bool m_watchedFailed = false;
};
