#include "PlainShmRead.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>

struct PlainShmRead::Connection
{
    Display* display = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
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
    c.image = XShmCreateImage(display, DefaultVisual(display, screen),
                              unsigned(DefaultDepth(display, screen)), ZPixmap, nullptr, &c.shm,
                              unsigned(DisplayWidth(display, screen)),
                              unsigned(DisplayHeight(display, screen)));
    c.shm.shmid = shmget(IPC_PRIVATE, size_t(c.image->bytes_per_line) * size_t(c.image->height),
                         IPC_CREAT | 0600);
    c.shm.shmaddr = c.image->data = static_cast<char*>(shmat(c.shm.shmid, nullptr, 0));
    c.shm.readOnly = False;
    XShmAttach(display, &c.shm);
    XSync(display, False);
    shmctl(c.shm.shmid, IPC_RMID, nullptr);
}

PlainShmRead::~PlainShmRead()
{
    if (!m_connection)
        return;
    Connection& c = *m_connection;
    XShmDetach(c.display, &c.shm);
    XSync(c.display, False);
    shmdt(c.shm.shmaddr);
    c.image->data = nullptr;
    XDestroyImage(c.image);
    XCloseDisplay(c.display);
}

bool PlainShmRead::read()
{
    return m_connection
           && XShmGetImage(m_connection->display, DefaultRootWindow(m_connection->display),
                           m_connection->image, 0, 0, AllPlanes);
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
