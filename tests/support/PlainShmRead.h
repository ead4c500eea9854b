#pragma once

#include <memory>
#include <vector>

#include <sys/types.h>

// The floor of any screen capture on X11: one XShmGetImage of the whole root of the X
// server in DISPLAY into a shared-memory segment made once, on a connection of its own.
// Also what reading rectangles of the root costs against it.
class PlainShmRead
{
public:
    PlainShmRead();
    ~PlainShmRead();
    PlainShmRead(const PlainShmRead&) = delete;
    PlainShmRead& operator=(const PlainShmRead&) = delete;

    // One read of the root; false without a connection or when the server refuses it.
    bool read();
    // The root's rectangles drawn with RENDER into a 32-bit pixmap over the same memory,
    // one request each, as the excluding capture reads the screen, then a round trip.
    // One round trip to the server, with nothing read.
    bool roundTrip();
    struct Rectangle
    {
        int x, y, width, height;
    };
    bool drawRectangles(const std::vector<Rectangle>& rectangles);
    // The X server's process, as its end of the connection tells; 0 when it cannot
    // (no connection, or not over a local socket).
    pid_t serverProcess() const;

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};
