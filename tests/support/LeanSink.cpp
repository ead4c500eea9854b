/*
 * Drives the lean sink over one Xlib connection. The constructor opens DISPLAY, sizes the window
 * and, when scaling, a scratch buffer, maps a window and attaches a ShmImage of the window's size.
 * show() then fills that image from the I420 planes and pushes it with XShmPutImage. All resources
 * live in Connection, and the destructor frees them in reverse order of creation. Both the
 * constructor and the destructor do nothing further when the display failed to open.
 */
#include "LeanSink.h"

#include "ShmImage.h"

#include <libyuv/convert_argb.h>
#include <libyuv/scale_argb.h>

#include <X11/Xlib.h>

#include <vector>

struct LeanSink::Connection
{
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    std::unique_ptr<ShmImage> shm;
    int width = 0;
    int height = 0;
    QSize frame;
    // The frame converted at its own size, when it is scaled.
    std::vector<uint8_t> converted;
};

LeanSink::LeanSink(const QRect& geometry, const QSize& frameSize)
    : m_x(std::make_unique<Connection>())
{
    Connection& c = *m_x;
    c.display = XOpenDisplay(nullptr);
    if (!c.display)
        return;
    Display* display = c.display;
    c.width = geometry.width();
    c.height = geometry.height();
    // An empty frameSize means frames match the window, so scales() is false and no scratch buffer
    // is made; a 1920x1080 frame for a 960x540 window scales.
    c.frame = frameSize.isEmpty() ? geometry.size() : frameSize;
    if (scales())
        c.converted.resize(size_t(c.frame.width()) * size_t(c.frame.height()) * 4);
    XSetWindowAttributes attributes{};
    // Override-redirect keeps the window manager from placing or decorating the window.
    attributes.override_redirect = True;
    attributes.background_pixel = 0;
    c.window = XCreateWindow(display, DefaultRootWindow(display), geometry.x(), geometry.y(),
                             unsigned(c.width), unsigned(c.height), 0, CopyFromParent, InputOutput,
                             CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, c.window);
    c.gc = XCreateGC(display, c.window, 0, nullptr);
    c.shm = std::make_unique<ShmImage>(display, c.width, c.height);
}

LeanSink::~LeanSink()
{
    Connection& c = *m_x;
    if (!c.display)
        return;
    // The image is detached while the display is still open, before the connection closes below.
    c.shm.reset();
    XFreeGC(c.display, c.gc);
    XDestroyWindow(c.display, c.window);
    XCloseDisplay(c.display);
}

bool LeanSink::isOpen() const
{
    // 32 bits per pixel is the layout I420ToARGB writes into the image; the display test comes
    // first, so no image is touched without a connection.
    return m_x->display && m_x->shm->image()->bits_per_pixel == 32;
}

bool LeanSink::scales() const
{
    return m_x->frame != QSize(m_x->width, m_x->height);
}

void LeanSink::show(const unsigned char* y, const unsigned char* u, const unsigned char* v)
{
    Connection& c = *m_x;
    XImage* image = c.shm->image();
    auto* pixels = reinterpret_cast<uint8_t*>(image->data);
    const int width = c.frame.width();
    const int height = c.frame.height();
    if (!scales()) {
        // Same size: converted straight into the shared image, whose rows may be padded, hence
        // bytes_per_line as the destination stride.
        libyuv::I420ToARGB(y, width, u, width / 2, v, width / 2, pixels, image->bytes_per_line,
                           width, height);
    } else {
        libyuv::I420ToARGB(y, width, u, width / 2, v, width / 2, c.converted.data(), width * 4,
                           width, height);
        // Scales from the packed scratch buffer (stride width * 4) into the image at the window's
        // size.
        libyuv::ARGBScale(c.converted.data(), width * 4, width, height, pixels,
                          image->bytes_per_line, c.width, c.height, libyuv::kFilterBilinear);
    }
    XShmPutImage(c.display, c.window, c.gc, image, 0, 0, 0, 0, unsigned(c.width),
                 unsigned(c.height), False);
    // Returns only once the server has processed the put.
    XSync(c.display, False);
}
