/*
 * Installs Xlib's process-wide error handler, which, for each live trap of the failing display,
 * counts the error, keeps its code and marks a watched serial. The newest trap heads a chain
 * linked through m_outer. Construction and destruction first collect pending errors, so they reach
 * the matching handler.
 */
#include "X11ErrorTrap.h"

X11ErrorTrap* X11ErrorTrap::s_current = nullptr;

X11ErrorTrap::X11ErrorTrap(Display* display)
    : m_display(display)
{
    syncIfPending();
    m_outer = s_current;
    s_current = this;
    m_previous = XSetErrorHandler(&X11ErrorTrap::handle);
}

X11ErrorTrap::~X11ErrorTrap()
{
    syncIfPending();
    // Restoring this way requires traps to be destroyed newest first.
    XSetErrorHandler(m_previous);
    s_current = m_outer;
}

bool X11ErrorTrap::failed()
{
    XSync(m_display, False);
    return m_errors > 0;
}

void X11ErrorTrap::watch(unsigned long serial)
{
    m_watched = serial;
    m_watchedFailed = false;
}

void X11ErrorTrap::syncIfPending()
{
    if (LastKnownRequestProcessed(m_display) != NextRequest(m_display) - 1)
        XSync(m_display, False);
}

int X11ErrorTrap::handle(Display* display, XErrorEvent* event)
{
    bool trapped = false;
    for (X11ErrorTrap* trap = s_current; trap; trap = trap->m_outer) {
        if (trap->m_display == display) {
            trapped = true;
            ++trap->m_errors;
            trap->m_lastErrorCode = event->error_code;
            if (event->serial == trap->m_watched)
                trap->m_watchedFailed = true;
        }
    }
    if (trapped)
        return 0;
    return s_current && s_current->m_previous ? s_current->m_previous(display, event) : 0;
}
