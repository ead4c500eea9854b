/*
 * Sets up one shared memory segment that this process and the X server both map. Three views are
 * made over it: a QImage that lends the pixels out, a 32-bit server pixmap with a render picture
 * to draw into, and an XImage header that XShmGetImage fills. create() must succeed before
 * fetchRows() or picture() are of use. release() runs after a failed create() and from the
 * destructor, so it must accept half-built state. Stale tracking keeps a region of lagging pixels,
 * with m_allStale standing for the whole area so a new picture needs no region of its size.
 */
#include "X11SharedPicture.h"

#include "X11ErrorTrap.h"

#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

// Unmaps a segment once the last image over it is gone.
void detachSegment(void* address)
{
    shmdt(address);
}

} // namespace

bool X11SharedPicture::create(Display* display, Window root, XRenderPictFormat* format,
                              const QSize& size, QString* error)
{
    m_display = display;
    const int width = size.width();
    const int height = size.height();
    // Four bytes per pixel with rows packed and no padding; 1920x1080 asks for 8294400 bytes. The
    // size_t products keep large sizes from overflowing int.
    const int shmid = shmget(IPC_PRIVATE, size_t(width) * size_t(height) * 4, IPC_CREAT | 0600);
    if (shmid < 0) {
        *error = QStringLiteral("Failed to create the shared memory segment");
        return false;
    }
    void* address = shmat(shmid, nullptr, 0);
    // shmat reports failure with (void*)-1, not null; the segment is marked for removal so it does
    // not outlive the process.
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(shmid, IPC_RMID, nullptr);
        *error = QStringLiteral("Failed to attach the shared memory segment");
        return false;
    }
    // The cleanup function runs when the last QImage sharing this data goes, so copies lent out
    // keep the memory mapped after release().
    m_image = QImage(static_cast<uchar*>(address), width, height, width * 4, QImage::Format_ARGB32,
                     &detachSegment, address);
    if (m_image.isNull()) {
        // A null image never took the cleanup function, so the segment is detached by hand.
        shmdt(address);
        shmctl(shmid, IPC_RMID, nullptr);
        *error = QStringLiteral("Failed to make an image of the shared memory segment");
        return false;
    }
    m_shm.shmid = shmid;
    m_shm.shmaddr = static_cast<char*>(address);
    m_shm.readOnly = False;
    bool failed = false;
    {
        X11ErrorTrap trap(display);
        XShmAttach(display, &m_shm);
        // Set before the outcome is known, so that release() sends a detach even when the attach
        // itself failed.
        m_attached = true;
        m_pixmap = XShmCreatePixmap(display, root, m_shm.shmaddr, &m_shm, unsigned(width),
                                    unsigned(height), 32);
        m_picture = XRenderCreatePicture(display, m_pixmap, format, 0, nullptr);
        m_rows = XShmCreateImage(display, nullptr, 32, ZPixmap, m_shm.shmaddr, &m_shm,
                                 unsigned(width), unsigned(height));
        // XShmCreateImage builds only a client-side header, so its failure shows as a null pointer
        // rather than as an X error.
        failed = trap.failed() || !m_rows;
        if (failed)
            *error = QStringLiteral("Failed to share memory with the X server (X error %1)")
                         .arg(trap.lastErrorCode());
    }
    // The server holds its own attachment now; the segment goes when both detach.
    shmctl(shmid, IPC_RMID, nullptr);
    if (failed) {
        release();
        return false;
    }
    m_size = size;
    // Nothing has been grabbed into the new picture yet, so all of it counts as stale.
    markAllStale();
    return true;
}

bool X11SharedPicture::fetchRows(Drawable from, int top, int height)
{
    if (!m_rows || top < 0 || height <= 0 || top + height > m_size.height())
        return false;
    // Only data and height change. bytes_per_line keeps the full row width, so row top lands at
    // its own offset: top 100 with 7680 bytes per line starts 768000 bytes in.
    XImage rows = *m_rows;
    rows.data = m_shm.shmaddr + size_t(top) * size_t(m_rows->bytes_per_line);
    rows.height = height;
    return XShmGetImage(m_display, from, &rows, 0, top, AllPlanes);
}

void X11SharedPicture::release()
{
    if (m_rows)
        XDestroyImage(m_rows);
    m_rows = nullptr;
    // No request is sent when nothing exists on the server, so a second release() costs nothing.
    if (m_display && (m_picture || m_pixmap || m_attached)) {
        X11ErrorTrap trap(m_display);
        if (m_picture)
            XRenderFreePicture(m_display, m_picture);
        if (m_pixmap)
            XFreePixmap(m_display, m_pixmap);
        if (m_attached)
            XShmDetach(m_display, &m_shm);
    }
    m_picture = 0;
    m_pixmap = 0;
    m_attached = false;
    m_shm = XShmSegmentInfo{};
    m_image = QImage();
    m_size = QSize();
    markAllStale();
}

QRegion X11SharedPicture::staleWithin(const QRect& area) const
{
    // While all is stale, the whole area is returned without building a region.
    return m_allStale ? QRegion(area) : m_stale.intersected(area);
}

void X11SharedPicture::addStale(const QRegion& region)
{
    // While all is stale, m_stale stays empty; markCurrent() starts it anew.
    if (!m_allStale)
        m_stale += region;
}

void X11SharedPicture::markAllStale()
{
    m_allStale = true;
    m_stale = QRegion();
}

void X11SharedPicture::markCurrent()
{
    m_allStale = false;
    m_stale = QRegion();
}
