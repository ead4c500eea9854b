#include "LeanSink.h"

#include "ShmImage.h"

#include <libyuv/convert_argb.h>

#include <X11/Xlib.h>

struct LeanSink::Connection
{
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    std::unique_ptr<ShmImage> shm;
    int width = 0;
    int height = 0;
};

LeanSink::LeanSink(const QRect& geometry)
    : m_x(std::make_unique<Connection>())
{
    Connection& c = *m_x;
    c.display = XOpenDisplay(nullptr);
    if (!c.display)
        return;
    Display* display = c.display;
    c.width = geometry.width();
    c.height = geometry.height();
    XSetWindowAttributes attributes{};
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
    c.shm.reset();
    XFreeGC(c.display, c.gc);
    XDestroyWindow(c.display, c.window);
    XCloseDisplay(c.display);
}

bool LeanSink::isOpen() const
{
    return m_x->display && m_x->shm->image()->bits_per_pixel == 32;
}

void LeanSink::show(const unsigned char* y, const unsigned char* u, const unsigned char* v)
{
    Connection& c = *m_x;
    XImage* image = c.shm->image();
    libyuv::I420ToARGB(y, c.width, u, c.width / 2, v, c.width / 2,
                       reinterpret_cast<uint8_t*>(image->data), image->bytes_per_line, c.width,
                       c.height);
    XShmPutImage(c.display, c.window, c.gc, image, 0, 0, 0, 0, unsigned(c.width),
                 unsigned(c.height), False);
    XSync(c.display, False);
}
