#pragma once

#include <QRect>
#include <QSize>

#include <memory>

// The least a watcher of I420 frames does on X11, the reference of the watch-path
// benchmarks: each frame converted by libyuv to 32-bit pixels in a shared-memory image,
// put into a window of the sink's own with XShmPutImage, then XSync. A frame of another
// size than the window is converted at its own size and scaled by libyuv's bilinear ARGB
// scale into the image, the picture a bilinear scaling watcher shows. Its own connection
// to the X server in DISPLAY; one thread at a time.
class LeanSink
{
public:
    // A window at geometry (screen pixels), shown over everything, for frames of
    // frameSize (the window's size when empty).
    explicit LeanSink(const QRect& geometry, const QSize& frameSize = QSize());
    ~LeanSink();
    LeanSink(const LeanSink&) = delete;
    LeanSink& operator=(const LeanSink&) = delete;

    bool isOpen() const;
    bool scales() const;
    // Shows an I420 frame of the frame size, strides width, width/2, width/2; returns
    // once the server has put it on the screen.
    void show(const unsigned char* y, const unsigned char* u, const unsigned char* v);

private:
    struct Connection;
    std::unique_ptr<Connection> m_x;
};
