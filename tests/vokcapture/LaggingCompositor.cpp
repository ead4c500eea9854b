/*
 * Implements the manually painting compositing manager on a separate Xlib connection. The
 * constructor claims the screen's _NET_WM_CM_S<n> selection only if nobody owns it, then redirects
 * the root's children. It reports running only when the redirection caused no X error and the
 * selection is still its own. repaint() fills the root grey and copies each viewable window's
 * off-screen pixmap onto it. s_errors is shared by both methods through countError, which is
 * installed only around the requests whose errors should be counted.
 */
#include "LaggingCompositor.h"

#include <QByteArray>

#include <X11/Xlib.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/Xrender.h>

namespace {

// Counts X errors while countError is the installed handler; reset before the redirection is
// checked.
int s_errors = 0;

// Returning 0 swallows the error rather than letting Xlib's default handler end the process.
int countError(Display*, XErrorEvent*)
{
    ++s_errors;
    return 0;
}

} // namespace

struct LaggingCompositor::Connection
{
    Display* display = nullptr;
    Window root = 0;
    Window owner = 0;
    bool running = false;
};

LaggingCompositor::LaggingCompositor()
    : m_x(std::make_unique<Connection>())
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    m_x->display = display;
    const int screen = DefaultScreen(display);
    m_x->root = RootWindow(display, screen);
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    const Atom selection = XInternAtom(display, name.constData(), False);
    // Another manager holds the selection: no window is created and running stays false.
    if (XGetSelectionOwner(display, selection) != None)
        return;
    m_x->owner = XCreateSimpleWindow(display, m_x->root, 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, selection, m_x->owner, CurrentTime);
    // Flushes earlier requests first, so their errors are not counted against the redirection.
    XSync(display, False);
    const XErrorHandler previous = XSetErrorHandler(&countError);
    s_errors = 0;
    XCompositeRedirectSubwindows(display, m_x->root, CompositeRedirectManual);
    // The sync makes any error from the redirect arrive while countError is still installed.
    XSync(display, False);
    XSetErrorHandler(previous);
    // Another client may have taken the selection meanwhile, so ownership is checked again.
    m_x->running = s_errors == 0 && XGetSelectionOwner(display, selection) == m_x->owner;
}

LaggingCompositor::~LaggingCompositor()
{
    if (m_x->display)
        XCloseDisplay(m_x->display);
}

bool LaggingCompositor::isRunning() const
{
    return m_x->running;
}

void LaggingCompositor::repaint()
{
    if (!m_x->running)
        return;
    Display* display = m_x->display;
    const int screen = DefaultScreen(display);
    XRenderPictureAttributes everything{};
    everything.subwindow_mode = IncludeInferiors;
    const Picture target = XRenderCreatePicture(
        display, m_x->root, XRenderFindVisualFormat(display, DefaultVisual(display, screen)),
        CPSubwindowMode, &everything);
    const XRenderColor grey{0x8080, 0x8080, 0x8080, 0xffff};
    XRenderFillRectangle(display, PictOpSrc, target, &grey, 0, 0,
                         unsigned(DisplayWidth(display, screen)),
                         unsigned(DisplayHeight(display, screen)));
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // Windows may vanish between the tree query and their use; the errors this causes are
    // swallowed.
    const XErrorHandler previous = XSetErrorHandler(&countError);
    // XQueryTree lists children bottom to top, so later windows are composited over earlier ones.
    if (XQueryTree(display, m_x->root, &rootReturn, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, children[i], &attributes)
                || attributes.map_state != IsViewable || attributes.c_class != InputOutput)
                continue;
            const Pixmap pixmap = XCompositeNameWindowPixmap(display, children[i]);
            const Picture source = XRenderCreatePicture(
                display, pixmap, XRenderFindVisualFormat(display, attributes.visual), 0, nullptr);
            const int border = attributes.border_width;
            // Attribute x and y are the outer corner of the border, and the named pixmap includes
            // the border, hence the width and height plus twice the border.
            XRenderComposite(display, PictOpSrc, source, 0, target, 0, 0, 0, 0, attributes.x,
                             attributes.y, unsigned(attributes.width + 2 * border),
                             unsigned(attributes.height + 2 * border));
            XRenderFreePicture(display, source);
            XFreePixmap(display, pixmap);
        }
        if (children)
            XFree(children);
    }
    XRenderFreePicture(display, target);
    // The sync makes repaint() return only after the server has handled every request.
    XSync(display, False);
    XSetErrorHandler(previous);
}
