/*
 * Creates an XImage without data, sizes a private System V segment from its row stride and height,
 * and attaches it on both the client and the server. It then marks the segment for removal, so the
 * segment goes away once both sides have let go of it. The destructor detaches in reverse order.
 */
#include "ShmImage.h"

#include <sys/ipc.h>
#include <sys/shm.h>

ShmImage::ShmImage(Display* display, int width, int height)
    : m_display(display)
{
    const int screen = DefaultScreen(display);
    m_image = XShmCreateImage(display, DefaultVisual(display, screen),
                              unsigned(DefaultDepth(display, screen)), ZPixmap, nullptr, &m_shm,
                              unsigned(width), unsigned(height));
    m_shm.shmid = shmget(IPC_PRIVATE, size_t(m_image->bytes_per_line) * size_t(height),
                         IPC_CREAT | 0600);
    m_shm.shmaddr = m_image->data = static_cast<char*>(shmat(m_shm.shmid, nullptr, 0));
    m_shm.readOnly = False;
    XShmAttach(display, &m_shm);
    // Waits for the server to attach before the segment is marked for removal.
    XSync(display, False);
    // Gone once both sides have let go of it.
    shmctl(m_shm.shmid, IPC_RMID, nullptr);
}

ShmImage::~ShmImage()
{
    XShmDetach(m_display, &m_shm);
    // The server detaches before the client does.
    XSync(m_display, False);
    shmdt(m_shm.shmaddr);
    // The data pointer is cleared so that XDestroyImage does not free the shared memory it never
    // allocated.
    m_image->data = nullptr;
    XDestroyImage(m_image);
}
