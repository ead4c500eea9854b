#pragma once

#include <QRect>

#include <memory>

// The least a watcher of I420 frames does on X11, the reference of the watch-path
// benchmarks: each frame converted by libyuv to 32-bit pixels in a shared-memory image,
// put into a window of the sink's own with XShmPutImage, then XSync. Frames are of the
// window's size. Its own connection to the X server in DISPLAY; one thread at a time.
class LeanSink
{
public:
    // A window at geometry (screen pixels), shown over everything.
    explicit LeanSink(const QRect& geometry);
    ~LeanSink();
    LeanSink(const LeanSink&) = delete;
    LeanSink& operator=(const LeanSink&) = delete;

    bool isOpen() const;
    // Shows an I420 frame of the window's size, strides width, width/2, width/2; returns
    // once the server has put it on the screen.
    void show(const unsigned char* y, const unsigned char* u, const unsigned char* v);

private:
    struct Connection;
    std::unique_ptr<Connection> m_x;
};
