#pragma once

#include "vokrender_export.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QtGui/qwindowdefs.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class QPainter;
class WindowPresenter;

// What a renderer draws into in place of a native window: buffers that take turns on
// show, the client area's size (in the pixels of the screen) and the refresh rate. The
// render widget owns it and keeps the client area current: its place in the native window
// it lies in, and whether it shows. With a presenter, each presented picture goes
// straight into that window on the presenting thread; without one, the widget paints the
// last presented picture on the GUI thread when told through the present listener.
// Present never waits for the GUI thread; the GUI thread waits at most for a swap.
class VOKRENDER_AUTOTEST_EXPORT RenderSurface
{
public:
    using PresentListener = std::function<void()>;
    // One on show, one whose picture the window may still be taking, one to draw into.
    static constexpr int kBufferCount = 3;

    struct Buffer
    {
        QImage image;
        // Where anything but black may lie in the image; empty for a new buffer. Whoever
        // draws into the image widens it, whoever paints black may narrow it.
        QRect drawn;
    };

    RenderSurface();
    ~RenderSurface();
    RenderSurface(const RenderSurface&) = delete;
    RenderSurface& operator=(const RenderSurface&) = delete;

    // From now on the pictures go to the window through presenter (null: through the
    // present listener again); what was presented before is gone. GUI thread, only while
    // no renderer draws into the surface: the buffers go with the presenter.
    void setPresenter(std::unique_ptr<WindowPresenter> presenter);
    bool presentsToWindow() const;

    // The client area's place in the native window it lies in, in that window's pixels.
    void setClientGeometry(const QRect& geometry);
    // Empty when the window has no usable size.
    QSize clientSize() const;
    // The client area lies in another native window now (the toolkit made a new one).
    void setParentWindow(WId window);
    // Whether the client area shows on the screen at all; while not, neither do pictures.
    void setVisible(bool visible);
    void setRefreshRate(int hertz);
    int refreshRate() const;
    // Called on the presenting thread after each present that no presenter shows.
    void setPresentListener(PresentListener listener);
    // Called on the presenting thread after every present, a presenter's included.
    void setShownListener(PresentListener listener);

    // The buffer to draw the next picture into, of the given size: the one presented
    // least recently. Only one thread draws at a time (the renderer's lock).
    Buffer& backBuffer(const QSize& size);
    void present();
    // Whether presented pictures show in the window; while not, the widget's own
    // painting does. Only a presenter hides them.
    void setShown(bool shown);
    // Shows the last presented picture again where the window lost it; the presenting
    // thread calls it now and then.
    void refresh();
    // Shows the last presented picture in the window again at once, where a presenter
    // shows it: once this returns, the display has drawn it.
    void showAgain();

    // Draws the last presented image into target; false when there is none.
    bool paint(QPainter& painter, const QRect& target) const;
    void clearPresented();
    bool hasPresented() const;
    uint64_t presentCount() const;

    // An image whose pixels come from the aligned allocator, rows 64-byte aligned.
    static QImage CreateImage(const QSize& size, QImage::Format format);

private:
    QImage createBufferLocked(int index, const QSize& size);
    void showLocked();

    mutable std::mutex m_mutex;
    QRect m_clientGeometry;
    bool m_visible = true;
    int m_refreshRate = 0;
    PresentListener m_listener;
    PresentListener m_shownListener;
    // Declared before the buffers, whose images may lie in its memory: it goes last.
    std::unique_ptr<WindowPresenter> m_presenter;
    // A presenter that could not give buffers any more, kept hidden until the GUI thread
    // lets it go.
    std::unique_ptr<WindowPresenter> m_failedPresenter;
    Buffer m_buffers[kBufferCount];
    int m_front = -1;
    int m_back = 0;
    bool m_shown = true;
    uint64_t m_presentCount = 0;
};
