#include "ShownWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

ShownWindows::ShownWindows()
    : m_display(XOpenDisplay(nullptr))
{
    if (m_display)
        m_pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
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
    if (!m_display)
        return 0;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int childCount = 0;
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children,
                    &childCount))
        return 0;
    int shown = 0;
    for (unsigned int i = 0; i < childCount; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, children[i], &attributes)
            || attributes.map_state != IsViewable)
            continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, children[i], m_pidAtom, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &after, &data)
                == Success
            && data && format == 32 && items == 1
            && qint64(*reinterpret_cast<unsigned long*>(data)) == pid)
            ++shown;
        if (data)
            XFree(data);
    }
    if (children)
        XFree(children);
    return shown;
}
