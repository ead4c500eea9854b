/*
 * Holds a ring of three picture buffers that a render thread draws into and presents, and shows
 * the latest one either through a window presenter or through the GUI thread painting it. One
 * mutex guards all state: each public method takes it, and the methods ending in Locked expect it
 * to be held already. A frame goes through backBuffer, drawing, then present, which makes the back
 * buffer the front and either asks the presenter to show it or calls the present listener. A
 * presenter that cannot create a buffer is parked as failed, and the surface falls back to plain
 * images.
 */
#include "RenderSurface.h"

#include "AlignedAllocator.h"
#include "WindowPresenter.h"

#include <QPainter>

RenderSurface::RenderSurface() = default;

RenderSurface::~RenderSurface() = default;

void RenderSurface::setPresenter(std::unique_ptr<WindowPresenter> presenter)
{
    // The old presenters are moved into these locals so they are destroyed at the end of the
    // function, after the lock's scope has closed, not while it is held.
    std::unique_ptr<WindowPresenter> previous;
    std::unique_ptr<WindowPresenter> failed;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // The buffers are cleared before the presenter goes, because their images may lie in its
        // memory.
        for (Buffer& buffer : m_buffers)
            buffer = Buffer{};
        m_front = -1;
        previous = std::move(m_presenter);
        failed = std::move(m_failedPresenter);
        m_presenter = std::move(presenter);
        // A new presenter gets the current geometry at once, since setClientGeometry may have run
        // before it existed.
        if (m_presenter)
            m_presenter->setGeometry(m_clientGeometry);
    }
}

bool RenderSurface::presentsToWindow() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_presenter != nullptr;
}

void RenderSurface::setClientGeometry(const QRect& geometry)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_clientGeometry = geometry;
    if (m_presenter)
        m_presenter->setGeometry(geometry);
}

QSize RenderSurface::clientSize() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const QSize size = m_clientGeometry.size();
    // An invalid or empty geometry gives a default QSize, which is itself empty.
    return size.isValid() && !size.isEmpty() ? size : QSize();
}

void RenderSurface::setParentWindow(WId window)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_presenter)
        m_presenter->setParent(window);
}

void RenderSurface::setVisible(bool visible)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_visible = visible;
    if (m_presenter)
        showLocked();
}

void RenderSurface::setRefreshRate(int hertz)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_refreshRate = hertz;
}

int RenderSurface::refreshRate() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_refreshRate;
}

void RenderSurface::setPresentListener(PresentListener listener)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_listener = std::move(listener);
}

void RenderSurface::setShownListener(PresentListener listener)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_shownListener = std::move(listener);
}

RenderSurface::Buffer& RenderSurface::backBuffer(const QSize& size)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // With front 2 the back buffer is 0; with nothing presented, front is -1 and back is 0.
    m_back = (m_front + 1) % kBufferCount;
    Buffer& back = m_buffers[m_back];
    // A size change drops the old image and its drawn rect. At the same size both are kept, so the
    // drawer can rely on drawn.
    if (back.image.size() != size) {
        back = Buffer{};
        back.image = createBufferLocked(m_back, size);
    }
    return back;
}

QImage RenderSurface::createBufferLocked(int index, const QSize& size)
{
    if (m_presenter) {
        QImage image = m_presenter->createBuffer(index, size);
        if (!image.isNull())
            return image;
        // Pictures go through the widget's painting from now on; the buffers still in
        // the presenter's memory are given up with it.
        m_presenter->hide();
        // The failing presenter is kept here instead of being destroyed on the drawing thread;
        // setPresenter lets it go.
        m_failedPresenter = std::move(m_presenter);
        for (Buffer& buffer : m_buffers)
            buffer = Buffer{};
        m_front = -1;
    }
    // Fallback pixels start black, which matches the empty drawn rect of a new buffer.
    QImage image = CreateImage(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

void RenderSurface::present()
{
    PresentListener listener;
    PresentListener shown;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // The buffer that backBuffer handed out last becomes the one on show.
        m_front = m_back;
        ++m_presentCount;
        if (m_presenter)
            showLocked();
        else
            listener = m_listener;
        shown = m_shownListener;
    }
    // The listeners were copied under the lock and are called after it is released, so they may
    // call back into the surface, for example paint, without deadlock.
    if (listener)
        listener();
    if (shown)
        shown();
}

void RenderSurface::showLocked()
{
    // Needs a presenter. Any state that leaves nothing to show hides the presenter instead.
    if (m_shown && m_visible && m_front >= 0 && !m_buffers[m_front].image.isNull())
        m_presenter->show(m_front);
    else
        m_presenter->hide();
}

void RenderSurface::setShown(bool shown)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_shown = shown;
    if (m_presenter)
        showLocked();
}

void RenderSurface::refresh()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_presenter)
        m_presenter->refresh();
}

void RenderSurface::showAgain()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_presenter && m_shown && m_visible && m_front >= 0)
        m_presenter->showAgain();
}

bool RenderSurface::paint(QPainter& painter, const QRect& target) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_front < 0 || m_buffers[m_front].image.isNull())
        return false;
    // drawImage scales the picture to fill target.
    painter.drawImage(target, m_buffers[m_front].image);
    return true;
}

void RenderSurface::clearPresented()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Only the front index is forgotten; the buffers keep their images until the next backBuffer.
    m_front = -1;
    if (m_presenter)
        m_presenter->hide();
}

bool RenderSurface::hasPresented() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_front >= 0;
}

uint64_t RenderSurface::presentCount() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_presentCount;
}

QImage RenderSurface::CreateImage(const QSize& size, QImage::Format format)
{
    if (size.isEmpty())
        return QImage();
    const int bytesPerPixel = QImage::toPixelFormat(format).bitsPerPixel() / 8;
    // Each row is rounded up to a multiple of 64 bytes: 100 RGB32 pixels take 400 bytes, padded to
    // 448.
    const size_t pitch = (size_t(size.width()) * size_t(bytesPerPixel) + 63) & ~size_t(63);
    auto* pixels = static_cast<uchar*>(AlignedAllocator::Allocate(pitch * size_t(size.height())));
    if (!pixels)
        return QImage();
    // The cleanup function hands the pixels back to the aligned allocator when the image's data is
    // released.
    return QImage(
        pixels, size.width(), size.height(), int(pitch), format,
        [](void* memory) { AlignedAllocator::Free(memory); }, pixels);
}
