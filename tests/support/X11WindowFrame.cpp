/*
 * Answers questions about windows on the X server by opening a short-lived Xlib connection per
 * call through ServerLook, whose lifetime brackets that call's requests and swaps in an error
 * handler that swallows failures about windows that vanish meanwhile. frameOf climbs parents to
 * the root's child, topLevels lists the root's children and searches each for its WM_STATE-marked
 * client with clientIn, and the remaining calls read properties of a single window. Nothing
 * survives between calls, so each result reflects the server at the moment of that call.
 */
#include "X11WindowFrame.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The border box of drawable relative to its parent.
QRect geometryOf(Display* display, Drawable drawable)
{
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, drawable, &root, &x, &y, &width, &height, &border, &depth))
        return QRect();
    // XGetGeometry's width and height exclude the border while x and y give its outer corner, so
    // both border widths are added: a 100x50 window with a 1-pixel border gives 102x52.
    return QRect(x, y, int(width + 2 * border), int(height + 2 * border));
}

// A window can go while it is looked at: a request about it fails, which is no fault.
int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

// One look at the server on a connection of its own: requests about windows that go
// meanwhile fail quietly, and the connection closes with the look.
class ServerLook
{
public:
    ServerLook()
        : m_display(XOpenDisplay(nullptr))
        , m_previous(m_display ? XSetErrorHandler(&ignoreError) : nullptr)
    {
    }
    ~ServerLook()
    {
        if (!m_display)
            return;
        // Waits for the server so that errors from requests still queued arrive while ignoreError
        // is in place, before the previous handler comes back.
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
        XCloseDisplay(m_display);
    }
    ServerLook(const ServerLook&) = delete;
    ServerLook& operator=(const ServerLook&) = delete;

    Display* display() const { return m_display; }

private:
    Display* m_display;
    XErrorHandler m_previous;
};

bool isViewable(Display* display, Window window)
{
    XWindowAttributes attributes;
    // A failed request, such as one for a window already gone, counts as not viewable.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The window at or beneath window that carries WM_STATE, a window manager's mark of the
// clients it keeps; none when no window down to the depth does.
Window clientIn(Display* display, Window window, Atom state, int depth)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // A zero-length read only tells whether the property exists: type stays None when the window
    // lacks it.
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
    // depth counts the levels still allowed below window; at zero the search ends here.
    if (depth == 0 || !XQueryTree(display, window, &root, &parent, &children, &count))
        return None;
    Window found = None;
    // Depth-first over the children in stacking order, stopping at the first marked window found.
    for (unsigned i = 0; i < count && found == None; ++i)
        found = clientIn(display, children[i], state, depth - 1);
    if (children)
        XFree(children);
    return found;
}

} // namespace

QRect X11WindowFrame::frameOf(WId id)
{
    const ServerLook look;
    Display* display = look.display();
    if (!display)
        return QRect();
    const Window root = DefaultRootWindow(display);
    Window window = Window(id);
    // Climbs one parent per step, at most 64 levels, to the window whose parent is the root; its
    // geometry is then relative to the root, so in root coordinates. Asked about the root itself,
    // the query gives no parent and the loop ends with an empty rectangle.
    for (int depthLeft = 64; window && depthLeft > 0; --depthLeft) {
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &rootReturn, &parent, &children, &count))
            break;
        if (children)
            XFree(children);
        if (parent == root)
            return geometryOf(display, window);
        window = parent;
    }
    return QRect();
}

QRect X11WindowFrame::rootGeometry()
{
    const ServerLook look;
    return look.display() ? geometryOf(look.display(), DefaultRootWindow(look.display())) : QRect();
}

QList<X11WindowFrame::TopLevel> X11WindowFrame::topLevels()
{
    QList<TopLevel> levels;
    const ServerLook look;
    Display* display = look.display();
    if (!display)
        return levels;
    const Atom state = XInternAtom(display, "WM_STATE", False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // XQueryTree lists the children bottom-most first, which gives the order topLevels promises.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            TopLevel level;
            level.frame = children[i];
            // Searches the frame and up to three levels beneath it; a window with no marked
            // descendant stands as its own client.
            const Window client = clientIn(display, children[i], state, 3);
            level.client = client == None ? children[i] : client;
            level.viewable = isViewable(display, Window(level.client));
            level.frameViewable = isViewable(display, children[i]);
            levels << level;
        }
        if (children)
            XFree(children);
    }
    return levels;
}

bool X11WindowFrame::viewable(WId window)
{
    const ServerLook look;
    return look.display() && isViewable(look.display(), Window(window));
}

bool X11WindowFrame::managed(WId window)
{
    const ServerLook look;
    Display* display = look.display();
    if (!display)
        return false;
    // A manager that lets a window go may leave it marked withdrawn instead of unmarked.
    const Atom state = XInternAtom(display, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads one 32-bit item of type WM_STATE, whose first value is the state; 0 is the withdrawn
    // state.
    const bool read = XGetWindowProperty(display, Window(window), state, 0, 1, False, state, &type,
                                         &format, &items, &after, &data)
                      == Success;
    const long withdrawn = 0;
    // A missing property, or one of the wrong type, format or length, counts as not managed.
    const bool kept = read && data && format == 32 && items == 1
                      && *reinterpret_cast<const long*>(data) != withdrawn;
    if (data)
        XFree(data);
    return kept;
}

QStringList X11WindowFrame::netWmState(WId window)
{
    QStringList names;
    const ServerLook look;
    Display* display = look.display();
    if (!display)
        return names;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads at most 64 atoms, the length being in 32-bit units; any beyond that are left out.
    if (XGetWindowProperty(display, Window(window), XInternAtom(display, "_NET_WM_STATE", False), 0,
                           64, False, XA_ATOM, &type, &format, &items, &after, &data)
            == Success
        && data && format == 32) {
        // Xlib hands format-32 items back as longs, the width of Atom, so the buffer is read as an
        // array of atoms.
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < items; ++i) {
            char* name = XGetAtomName(display, atoms[i]);
            names << QString::fromLatin1(name);
            XFree(name);
        }
    }
    if (data)
        XFree(data);
    return names;
}

QString X11WindowFrame::nameOf(WId window)
{
    const ServerLook look;
    Display* display = look.display();
    if (!display)
        return QString();
    QStringList parts;
    char* name = nullptr;
    if (XFetchName(display, Window(window), &name) && name)
        parts << QString("\"%1\"").arg(QString::fromLocal8Bit(name));
    if (name)
        XFree(name);
    // Both members start null, and are only freed when the window carries WM_CLASS.
    XClassHint hint = {nullptr, nullptr};
    if (XGetClassHint(display, Window(window), &hint)) {
        parts << QString("(%1 %2)").arg(QString::fromLocal8Bit(hint.res_name),
                                        QString::fromLocal8Bit(hint.res_class));
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return parts.join(' ');
}
