#include "X11WindowFrame.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The border box of drawable relative to its parent.
QRect geometryOf(Display* display, Drawable drawable)
{
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, drawable, &root, &x, &y, &width, &height, &border, &depth))
        return QRect();
    return QRect(x, y, int(width + 2 * border), int(height + 2 * border));
}

// A window can go while it is looked at: a request about it fails, which is no fault.
int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

// The window at or beneath window that carries WM_STATE, a window manager's mark of the
// clients it keeps; none when no window down to the depth does.
Window clientIn(Display* display, Window window, Atom state, int depth)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool marked = XGetWindowProperty(display, window, state, 0, 0, False, AnyPropertyType,
                                           &type, &format, &items, &after, &data)
                            == Success
                        && type != None;
    if (data)
        XFree(data);
    if (marked)
        return window;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (depth == 0 || !XQueryTree(display, window, &root, &parent, &children, &count))
        return None;
    Window found = None;
    for (unsigned i = 0; i < count && found == None; ++i)
        found = clientIn(display, children[i], state, depth - 1);
    if (children)
        XFree(children);
    return found;
}

} // namespace

QRect X11WindowFrame::frameOf(WId id)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return QRect();
    const Window root = DefaultRootWindow(display);
    Window window = Window(id);
    QRect frame;
    for (int depthLeft = 64; window && depthLeft > 0; --depthLeft) {
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &rootReturn, &parent, &children, &count))
            break;
        if (children)
            XFree(children);
        if (parent == root) {
            frame = geometryOf(display, window);
            break;
        }
        window = parent;
    }
    XCloseDisplay(display);
    return frame;
}

QRect X11WindowFrame::rootGeometry()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return QRect();
    const QRect geometry = geometryOf(display, DefaultRootWindow(display));
    XCloseDisplay(display);
    return geometry;
}

QList<X11WindowFrame::TopLevel> X11WindowFrame::topLevels()
{
    QList<TopLevel> levels;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return levels;
    const Atom state = XInternAtom(display, "WM_STATE", False);
    const XErrorHandler previous = XSetErrorHandler(&ignoreError);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            TopLevel level;
            level.frame = children[i];
            const Window client = clientIn(display, children[i], state, 3);
            level.client = client == None ? children[i] : client;
            XWindowAttributes attributes;
            level.viewable = XGetWindowAttributes(display, Window(level.client), &attributes)
                             && attributes.map_state == IsViewable;
            level.frameViewable = XGetWindowAttributes(display, children[i], &attributes)
                                  && attributes.map_state == IsViewable;
            levels << level;
        }
        if (children)
            XFree(children);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return levels;
}

QStringList X11WindowFrame::netWmState(WId window)
{
    QStringList names;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return names;
    const XErrorHandler previous = XSetErrorHandler(&ignoreError);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, Window(window), XInternAtom(display, "_NET_WM_STATE", False), 0,
                           64, False, XA_ATOM, &type, &format, &items, &after, &data)
            == Success
        && data && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < items; ++i) {
            char* name = XGetAtomName(display, atoms[i]);
            names << QString::fromLatin1(name);
            XFree(name);
        }
    }
    if (data)
        XFree(data);
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return names;
}
