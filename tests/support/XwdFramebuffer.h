#pragma once

#include <QImage>
#include <QRect>
#include <QString>

// What a monitor shows: the screen the virtual X server keeps in a file (Xvfb's -fbdir, an
// XWD file: a header, a colour map and the pixels in the server's visual), named by
// LUMADOCK_FRAMEBUFFER, which scripts/lib/xvfb.sh exports. Windows of every depth and a
// compositing manager's drawing are in it as the server shows them; the pointer is not.
//
// A read takes the pixels from the file the server draws into, so it needs no round trip
// and sees the server's drawing as it is at that moment: a client that must see its own requests
// drawn first syncs with the server. Any thread.
class XwdFramebuffer
{
public:
    // The file, or empty when the environment names none.
    static QString path();
    // The part of the screen inside area (device pixels; the whole screen when area is
    // null), RGB32; a null image, with the reason in error, when the file cannot be read
    // or area does not lie on the screen.
    static QImage read(const QRect& area = QRect(), QString* error = nullptr);
};
