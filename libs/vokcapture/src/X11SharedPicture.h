#pragma once

#include <QImage>
#include <QRegion>
#include <QSize>
#include <QString>

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>

// A picture of the screen's size in a shared memory segment: the server draws into it
// through a 32-bit pixmap made over the segment, or copies rows of another drawable into
// it, and an image over the same memory
// lends the pixels out. The image unmaps the segment when its last copy goes, so a lent
// picture stays readable after the pixmap and the connection are gone. It also keeps
// where its pixels may lag behind the last picture grabbed. Only the capture backend
// uses it, on its own connection.
class X11SharedPicture
{
public:
    X11SharedPicture() = default;
    ~X11SharedPicture() { release(); }
    X11SharedPicture(const X11SharedPicture&) = delete;
    X11SharedPicture& operator=(const X11SharedPicture&) = delete;

    bool create(Display* display, Window root, XRenderPictFormat* format, const QSize& size,
                QString* error);
    void release();

    // Copies the rows of a drawable of the picture's size from top, height of them, into
    // the picture's memory; one round trip.
    bool fetchRows(Drawable from, int top, int height);

    // Nobody but this picture holds its image.
    bool isFree() const { return m_image.isDetached(); }
    QSize size() const { return m_size; }
    Picture picture() const { return m_picture; }
    const QImage& image() const { return m_image; }

    // Where, in screen coordinates within area, the pixels may differ from the last
    // picture grabbed; all of area for a new picture.
    QRegion staleWithin(const QRect& area) const;
    void addStale(const QRegion& region);
    void markAllStale();
    // The picture is the last one grabbed.
    void markCurrent();

private:
    Display* m_display = nullptr;
    XShmSegmentInfo m_shm{};
    bool m_attached = false;
    Pixmap m_pixmap = 0;
    Picture m_picture = 0;
    // Describes the memory to the server for fetchRows.
    XImage* m_rows = nullptr;
    QImage m_image;
    QSize m_size;
    QRegion m_stale;
    bool m_allStale = true;
};
