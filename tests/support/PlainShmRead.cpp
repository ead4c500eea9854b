#include "PlainShmRead.h"

#include "ShmImage.h"

#include <X11/Xlib.h>

#include <sys/socket.h>

struct PlainShmRead::Connection
{
    Display* display = nullptr;
    std::unique_ptr<ShmImage> shm;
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
    c.shm.reset();
    XCloseDisplay(c.display);
}

bool PlainShmRead::read()
{
    return m_connection
           && XShmGetImage(m_connection->display, DefaultRootWindow(m_connection->display),
                           m_connection->shm->image(), 0, 0, AllPlanes);
}

pid_t PlainShmRead::serverProcess() const
{
    if (!m_connection)
        return 0;
    ucred peer{};
    socklen_t length = sizeof(peer);
    if (getsockopt(ConnectionNumber(m_connection->display), SOL_SOCKET, SO_PEERCRED, &peer, &length)
        != 0)
        return 0;
    return peer.pid;
}
