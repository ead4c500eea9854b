#include "LeanSink.h"

#include <libyuv/convert_argb.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <sys/ipc.h>
#include <sys/shm.h>

struct LeanSink::Connection
{
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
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
    const int screen = DefaultScreen(display);
    c.width = geometry.width();
    c.height = geometry.height();
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0;
    c.window = XCreateWindow(display, RootWindow(display, screen), geometry.x(), geometry.y(),
                             unsigned(c.width), unsigned(c.height), 0, CopyFromParent, InputOutput,
                             CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, c.window);
    c.gc = XCreateGC(display, c.window, 0, nullptr);
    c.image = XShmCreateImage(display, DefaultVisual(display, screen),
                              unsigned(DefaultDepth(display, screen)), ZPixmap, nullptr, &c.shm,
                              unsigned(c.width), unsigned(c.height));
    c.shm.shmid = shmget(IPC_PRIVATE, size_t(c.image->bytes_per_line) * size_t(c.height),
                         IPC_CREAT | 0600);
    c.shm.shmaddr = c.image->data = static_cast<char*>(shmat(c.shm.shmid, nullptr, 0));
    c.shm.readOnly = False;
    XShmAttach(display, &c.shm);
    XSync(display, False);
    shmctl(c.shm.shmid, IPC_RMID, nullptr);
}

LeanSink::~LeanSink()
{
    Connection& c = *m_x;
    if (!c.display)
        return;
    XShmDetach(c.display, &c.shm);
    XSync(c.display, False);
    shmdt(c.shm.shmaddr);
    c.image->data = nullptr;
    XDestroyImage(c.image);
    XFreeGC(c.display, c.gc);
    XDestroyWindow(c.display, c.window);
    XCloseDisplay(c.display);
}

bool LeanSink::isOpen() const
{
    return m_x->display && m_x->image && m_x->image->bits_per_pixel == 32;
}

void LeanSink::show(const unsigned char* y, const unsigned char* u, const unsigned char* v)
{
    Connection& c = *m_x;
    libyuv::I420ToARGB(y, c.width, u, c.width / 2, v, c.width / 2,
                       reinterpret_cast<uint8_t*>(c.image->data), c.image->bytes_per_line, c.width,
                       c.height);
    XShmPutImage(c.display, c.window, c.gc, c.image, 0, 0, 0, 0, unsigned(c.width),
                 unsigned(c.height), False);
    XSync(c.display, False);
}
