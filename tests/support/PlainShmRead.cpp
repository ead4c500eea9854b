/*
 * Keeps one Xlib connection and a ShmImage the size of the default screen, made in the
 * constructor. When the display cannot be opened no Connection exists, and read(), roundTrip() and
 * drawRectangles() return false while serverProcess() returns 0. read() copies the root into the
 * segment, and roundTrip() only syncs. drawRectangles() builds, on first use, a 32-bit pixmap over
 * the same shared memory and RENDER pictures for it and for the root, then copies each rectangle
 * across.
 */
#include "PlainShmRead.h"

#include "ShmImage.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>

#include <sys/socket.h>

struct PlainShmRead::Connection
{
    Display* display = nullptr;
    std::unique_ptr<ShmImage> shm;
    // Made on the first drawRectangles().
    Pixmap pixmap = 0;
    Picture picture = 0;
    Picture root = 0;
};

PlainShmRead::PlainShmRead()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    m_connection = std::make_unique<Connection>();
    Connection& c = *m_connection;
    c.display = display;
    const int screen = DefaultScreen(display);
    c.shm = std::make_unique<ShmImage>(display, DisplayWidth(display, screen),
                                       DisplayHeight(display, screen));
}

PlainShmRead::~PlainShmRead()
{
    if (!m_connection)
        return;
    Connection& c = *m_connection;
    // The pixmap and both pictures are made together on the first drawRectangles(), so picture
    // alone says whether they exist.
    if (c.picture) {
        XRenderFreePicture(c.display, c.picture);
        XRenderFreePicture(c.display, c.root);
        XFreePixmap(c.display, c.pixmap);
    }
    // The segment is detached before the display closes.
    c.shm.reset();
    XCloseDisplay(c.display);
}

bool PlainShmRead::read()
{
    return m_connection
           && XShmGetImage(m_connection->display, DefaultRootWindow(m_connection->display),
                           m_connection->shm->image(), 0, 0, AllPlanes);
}

bool PlainShmRead::roundTrip()
{
    // Returns once every request sent so far has been handled.
    return m_connection && XSync(m_connection->display, False);
}

bool PlainShmRead::drawRectangles(const std::vector<Rectangle>& rectangles)
{
    if (!m_connection)
        return false;
    Connection& c = *m_connection;
    Display* display = c.display;
    // First call only: the pixmap and pictures are reused on later calls.
    if (!c.picture) {
        const int screen = DefaultScreen(display);
        const Window rootWindow = RootWindow(display, screen);
        XShmSegmentInfo* segment = c.shm->segment();
        // The pixmap shares the image's memory, so what RENDER writes into it lands in the segment
        // without a separate read.
        c.pixmap = XShmCreatePixmap(display, rootWindow, segment->shmaddr, segment,
                                    unsigned(DisplayWidth(display, screen)),
                                    unsigned(DisplayHeight(display, screen)), 32);
        c.picture = XRenderCreatePicture(
            display, c.pixmap, XRenderFindStandardFormat(display, PictStandardARGB32), 0, nullptr);
        XRenderPictureAttributes everything{};
        // IncludeInferiors makes the root picture show its child windows' contents, not only the
        // root's own background.
        everything.subwindow_mode = IncludeInferiors;
        c.root = XRenderCreatePicture(
            display, rootWindow, XRenderFindVisualFormat(display, DefaultVisual(display, screen)),
            CPSubwindowMode, &everything);
    }
    for (const Rectangle& rect : rectangles)
        XRenderComposite(display, PictOpSrc, c.root, 0, c.picture, rect.x, rect.y, 0, 0, rect.x,
                         rect.y, unsigned(rect.width), unsigned(rect.height));
    return XSync(display, False);
}

pid_t PlainShmRead::serverProcess() const
{
    if (!m_connection)
        return 0;
    ucred peer{};
    socklen_t length = sizeof(peer);
    // A failing call gives 0, as does a missing connection above.
    if (getsockopt(ConnectionNumber(m_connection->display), SOL_SOCKET, SO_PEERCRED, &peer, &length)
        != 0)
        return 0;
    return peer.pid;
}
