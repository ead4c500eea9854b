#include "X11WindowFrame.h"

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
