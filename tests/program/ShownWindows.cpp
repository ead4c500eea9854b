/*
 * Opens one connection to the X server named in DISPLAY and interns three atoms on it, then lists
 * a process's windows. For a process id it goes through the top-level windows
 * X11WindowFrame::topLevels reports, skips those that are not viewable, and keeps each client
 * window whose _NET_WM_PID holds exactly one value equal to that id. Each kept window's UTF-8
 * _NET_WM_NAME becomes its title, and count is the number of such windows.
 */
#include "ShownWindows.h"

#include "X11WindowFrame.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

ShownWindows::ShownWindows()
    : m_display(XOpenDisplay(nullptr))
{
    // With no connection the atoms stay 0, and titles returns an empty list on the null check
    // before it uses them.
    if (m_display) {
        m_pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
        m_nameAtom = XInternAtom(m_display, "_NET_WM_NAME", False);
        m_utf8Atom = XInternAtom(m_display, "UTF8_STRING", False);
    }
}

ShownWindows::~ShownWindows()
{
    if (m_display)
        XCloseDisplay(m_display);
}

bool ShownWindows::isConnected() const
{
    return m_display != nullptr;
}

int ShownWindows::count(qint64 pid) const
{
    return titles(pid).size();
}

namespace {

// The property's items when it has the type and format; empty otherwise.
QByteArray property(Display* display, Window window, Atom name, Atom type, int format)
{
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    QByteArray value;
    // Asks for up to 1024 32-bit units from offset 0 without deleting the property. A type or
    // format other than the one asked for gives an empty result. Xlib hands format-32 items back
    // as longs, so one PID on a 64-bit system is 8 bytes, not 4.
    if (XGetWindowProperty(display, window, name, 0, 1024, False, type, &actualType, &actualFormat,
                           &items, &after, &data)
            == Success
        && data && actualType == type && actualFormat == format)
        value = QByteArray(reinterpret_cast<const char*>(data),
                           int(items) * (format == 32 ? int(sizeof(long)) : format / 8));
    // Freed whenever Xlib returned a buffer, matching or not.
    if (data)
        XFree(data);
    return value;
}

} // namespace

QStringList ShownWindows::titles(qint64 pid) const
{
    QStringList shown;
    if (!m_display)
        return shown;
    for (const X11WindowFrame::TopLevel& level : X11WindowFrame::topLevels()) {
        if (!level.viewable)
            continue;
        const Window client = Window(level.client);
        const QByteArray owner = property(m_display, client, m_pidAtom, XA_CARDINAL, 32);
        // Only one item of exactly a long's size is taken as the owner. A window whose
        // _NET_WM_NAME is missing or not UTF8_STRING still counts, with an empty title.
        if (owner.size() == int(sizeof(long))
            && qint64(*reinterpret_cast<const long*>(owner.constData())) == pid)
            shown << QString::fromUtf8(property(m_display, client, m_nameAtom, m_utf8Atom, 8));
    }
    return shown;
}
