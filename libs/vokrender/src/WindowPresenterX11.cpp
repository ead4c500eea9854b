#include "WindowPresenterX11.h"

#include <QtGlobal>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <memory>
#include <vector>

// X errors of this connection (the widget's window may go away first) reach the handler
// the xcb platform installed, which drops them; what must not fail is checked through
// a request that has a reply.

namespace {

// One picture buffer: an image in a shared memory segment the server reads from.
struct Segment
{
    XImage* image = nullptr;
    XShmSegmentInfo info{};
    bool attached = false;
};

bool isNativeByteOrder(Display* display)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    return ImageByteOrder(display) == LSBFirst;
#else
    return ImageByteOrder(display) == MSBFirst;
#endif
}

// 32-bit pixels whose low three bytes are red, green and blue, as in an RGB32 QImage.
bool takesRgb32(Display* display, const XWindowAttributes& window)
{
    const Visual* visual = window.visual;
    return visual && visual->c_class == TrueColor && visual->red_mask == 0xff0000
           && visual->green_mask == 0xff00 && visual->blue_mask == 0xff
           && (window.depth == 24 || window.depth == 32) && isNativeByteOrder(display);
}

} // namespace

struct WindowPresenterX11::Resources
{
    Display* display = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    Colormap colormap = 0;
    // The window the pictures go into, over the widget's place in its native window; 0
    // once the server destroyed it with that window.
    Window child = 0;
    QRect geometry;
    GC gc = nullptr;
    // A pixmap to read a pixel from, which tells whether the server can use a segment.
    Pixmap probe = 0;
    // Held by pointer: an image keeps the address of its segment's record.
    std::vector<std::unique_ptr<Segment>> segments;
    int current = -1;
    bool mapped = false;

    Resources() = default;
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    ~Resources()
    {
        if (!display)
            return;
        for (auto& segment : segments)
            release(*segment);
        if (probe)
            XFreePixmap(display, probe);
        if (gc)
            XFreeGC(display, gc);
        handleEvents();
        if (child)
            XDestroyWindow(display, child);
        XCloseDisplay(display);
    }

    // A child of parent over the place, black, taking no input; unmapped.
    void makeChild(Window parent)
    {
        XSetWindowAttributes values{};
        values.background_pixel = depth == 32 ? 0xff000000ul : 0ul; // opaque black
        values.border_pixel = 0;
        values.colormap = colormap;
        values.bit_gravity = NorthWestGravity;
        values.event_mask = ExposureMask | StructureNotifyMask;
        child = XCreateWindow(
            display, parent, geometry.x(), geometry.y(), unsigned(std::max(geometry.width(), 1)),
            unsigned(std::max(geometry.height(), 1)), 0, depth, InputOutput, visual,
            CWBackPixel | CWBorderPixel | CWColormap | CWBitGravity | CWEventMask, &values);
        // An empty input shape: clicks and the pointer go to the widget's window beneath.
        XShapeCombineRectangles(display, child, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
        mapped = false;
    }

    // Handles the events read: true when the child was exposed. A child destroyed with
    // its parent is forgotten.
    bool handleEvents()
    {
        bool exposed = false;
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == Expose)
                exposed = true;
            else if (event.type == DestroyNotify && event.xdestroywindow.window == child)
                child = 0;
        }
        return exposed && child;
    }

    void release(Segment& segment)
    {
        // A put still queued reads the server's own attachment, which the detach ends
        // after it; the segment itself was marked for removal when it was attached.
        if (segment.attached)
            XShmDetach(display, &segment.info);
        if (segment.info.shmaddr)
            shmdt(segment.info.shmaddr);
        if (segment.image) {
            segment.image->data = nullptr;
            segment.image->obdata = nullptr;
            XDestroyImage(segment.image);
        }
        segment = Segment{};
    }

    // Whether the server can write into the segment, and so read from it.
    bool serverUses(Segment& segment)
    {
        const int width = segment.image->width;
        const int height = segment.image->height;
        segment.image->width = 1;
        segment.image->height = 1;
        const bool read = XShmGetImage(display, probe, segment.image, 0, 0, AllPlanes);
        segment.image->width = width;
        segment.image->height = height;
        return read;
    }

    bool create(Segment& segment, const QSize& size)
    {
        segment.image = XShmCreateImage(display, visual, unsigned(depth), ZPixmap, nullptr,
                                        &segment.info, unsigned(size.width()),
                                        unsigned(size.height()));
        segment.info.shmid = -1;
        if (!segment.image || segment.image->bits_per_pixel != 32
            || segment.image->bytes_per_line != size.width() * 4)
            return false;
        segment.info.shmid = shmget(IPC_PRIVATE,
                                    size_t(segment.image->bytes_per_line) * size_t(size.height()),
                                    IPC_CREAT | 0600);
        if (segment.info.shmid < 0)
            return false;
        bool usable = false;
        void* address = shmat(segment.info.shmid, nullptr, 0);
        if (address != reinterpret_cast<void*>(-1)) {
            segment.info.shmaddr = segment.image->data = static_cast<char*>(address);
            segment.info.readOnly = False;
            segment.attached = XShmAttach(display, &segment.info);
            // A round trip: the server has attached the segment, if it could, when it ends.
            usable = segment.attached && serverUses(segment);
        }
        // Gone once both sides have let go of it.
        shmctl(segment.info.shmid, IPC_RMID, nullptr);
        return usable;
    }
};

WindowPresenterX11::WindowPresenterX11(std::unique_ptr<Resources> resources)
    : m_x(std::move(resources))
{
}

WindowPresenterX11::~WindowPresenterX11() = default;

std::unique_ptr<WindowPresenter> WindowPresenterX11::create(WId parent, const QRect& geometry)
{
    auto x = std::make_unique<Resources>();
    x->display = XOpenDisplay(nullptr);
    if (!x->display)
        return nullptr;
    Display* display = x->display;
    int shapeEventBase = 0;
    int shapeErrorBase = 0;
    XWindowAttributes window{};
    if (!XShmQueryExtension(display)
        || !XShapeQueryExtension(display, &shapeEventBase, &shapeErrorBase)
        || !XGetWindowAttributes(display, Window(parent), &window) || !takesRgb32(display, window))
        return nullptr;
    x->visual = window.visual;
    x->depth = window.depth;
    x->colormap = window.colormap;
    x->geometry = geometry;
    x->makeChild(Window(parent));
    XGCValues gcValues{};
    gcValues.graphics_exposures = False;
    x->gc = XCreateGC(display, x->child, GCGraphicsExposures, &gcValues);
    x->probe = XCreatePixmap(display, x->child, 1, 1, unsigned(x->depth));
    XWindowAttributes child{};
    if (!XGetWindowAttributes(display, x->child, &child))
        return nullptr;
    return std::unique_ptr<WindowPresenter>(new WindowPresenterX11(std::move(x)));
}

QImage WindowPresenterX11::createBuffer(int index, const QSize& size)
{
    Resources& x = *m_x;
    if (index < 0 || size.isEmpty())
        return QImage();
    while (x.segments.size() <= size_t(index))
        x.segments.push_back(std::make_unique<Segment>());
    if (x.current == index)
        x.current = -1;
    Segment& segment = *x.segments[size_t(index)];
    x.release(segment);
    if (!x.create(segment, size)) {
        x.release(segment);
        return QImage();
    }
    QImage image(reinterpret_cast<uchar*>(segment.image->data), size.width(), size.height(),
                 segment.image->bytes_per_line, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

void WindowPresenterX11::show(int index)
{
    Resources& x = *m_x;
    if (index < 0 || size_t(index) >= x.segments.size() || !x.segments[size_t(index)]->image)
        return;
    x.current = index;
    if (!x.child)
        return;
    if (!x.mapped) {
        XMapWindow(x.display, x.child);
        x.mapped = true;
    }
    put();
}

void WindowPresenterX11::put()
{
    Resources& x = *m_x;
    if (!x.child)
        return;
    XImage* image = x.segments[size_t(x.current)]->image;
    XShmPutImage(x.display, x.child, x.gc, image, 0, 0, 0, 0, unsigned(image->width),
                 unsigned(image->height), False);
    XFlush(x.display);
}

void WindowPresenterX11::hide()
{
    Resources& x = *m_x;
    x.current = -1;
    if (x.mapped && x.child) {
        XUnmapWindow(x.display, x.child);
        x.mapped = false;
    }
    XFlush(x.display);
}

void WindowPresenterX11::setGeometry(const QRect& geometry)
{
    Resources& x = *m_x;
    x.geometry = geometry;
    if (!x.child)
        return;
    XMoveResizeWindow(x.display, x.child, geometry.x(), geometry.y(),
                      unsigned(std::max(geometry.width(), 1)),
                      unsigned(std::max(geometry.height(), 1)));
    XFlush(x.display);
}

void WindowPresenterX11::setParent(WId parent)
{
    Resources& x = *m_x;
    // The old parent, and the child with it, are usually gone: the events tell.
    XSync(x.display, False);
    x.handleEvents();
    if (x.child)
        XDestroyWindow(x.display, x.child);
    x.child = 0;
    // A window the toolkit has not made yet shows nothing until it has.
    if (!parent) {
        XFlush(x.display);
        return;
    }
    x.makeChild(Window(parent));
    if (x.current >= 0) {
        XMapWindow(x.display, x.child);
        x.mapped = true;
        put();
    }
    XFlush(x.display);
}

void WindowPresenterX11::refresh()
{
    Resources& x = *m_x;
    if (x.handleEvents() && x.current >= 0)
        put();
}

void WindowPresenterX11::showAgain()
{
    Resources& x = *m_x;
    if (x.current < 0 || !x.child)
        return;
    put();
    XSync(x.display, False);
}
