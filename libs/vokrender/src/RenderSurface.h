#pragma once

#include <QImage>
#include <QSize>

#include <functional>
#include <mutex>

class QPainter;
class QRect;

// What a renderer draws into in place of a native window: two back buffers that swap on
// present, the window's client size and refresh rate. The render widget owns it, keeps
// the client size current and paints the last presented image on the GUI thread.
// Present never waits for the GUI thread; the GUI thread waits at most for the swap.
class RenderSurface
{
public:
    using PresentListener = std::function<void()>;

    RenderSurface() = default;
    RenderSurface(const RenderSurface&) = delete;
    RenderSurface& operator=(const RenderSurface&) = delete;

    void setClientSize(const QSize& size);
    // Empty when the window has no usable size.
    QSize clientSize() const;
    void setRefreshRate(int hertz);
    int refreshRate() const;
    // Called on the presenting thread after each present.
    void setPresentListener(PresentListener listener);

    // The buffer not on show, of the given size; a new buffer starts black. Only one
    // thread draws at a time (the renderer's lock).
    QImage& backBuffer(const QSize& size);
    void present();

    // Draws the last presented image into target; false when there is none.
    bool paint(QPainter& painter, const QRect& target) const;
    void clearPresented();
    bool hasPresented() const;

    // An image whose pixels come from the aligned allocator, rows 64-byte aligned.
    static QImage CreateImage(const QSize& size, QImage::Format format);

private:
    mutable std::mutex m_mutex;
    QSize m_clientSize;
    int m_refreshRate = 0;
    PresentListener m_listener;
    QImage m_buffers[2];
    int m_front = -1;
    int m_back = 0;
};
