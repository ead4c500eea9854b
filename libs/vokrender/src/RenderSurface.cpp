#include "RenderSurface.h"

#include "AlignedAllocator.h"

#include <QPainter>

void RenderSurface::setClientSize(const QSize& size)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_clientSize = size;
}

QSize RenderSurface::clientSize() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_clientSize.isValid() && !m_clientSize.isEmpty() ? m_clientSize : QSize();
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

QImage& RenderSurface::backBuffer(const QSize& size)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_back = m_front == 0 ? 1 : 0;
    QImage& back = m_buffers[m_back];
    if (back.size() != size) {
        back = CreateImage(size, QImage::Format_RGB32);
        back.fill(Qt::black);
    }
    return back;
}

void RenderSurface::present()
{
    PresentListener listener;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_front = m_back;
        listener = m_listener;
    }
    if (listener)
        listener();
}

bool RenderSurface::paint(QPainter& painter, const QRect& target) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_front < 0 || m_buffers[m_front].isNull())
        return false;
    painter.drawImage(target, m_buffers[m_front]);
    return true;
}

void RenderSurface::clearPresented()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_front = -1;
}

bool RenderSurface::hasPresented() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_front >= 0;
}

QImage RenderSurface::CreateImage(const QSize& size, QImage::Format format)
{
    if (size.isEmpty())
        return QImage();
    const int bytesPerPixel = QImage::toPixelFormat(format).bitsPerPixel() / 8;
    const size_t pitch = (size_t(size.width()) * size_t(bytesPerPixel) + 63) & ~size_t(63);
    auto* pixels = static_cast<uchar*>(AlignedAllocator::Allocate(pitch * size_t(size.height())));
    if (!pixels)
        return QImage();
    return QImage(
        pixels, size.width(), size.height(), int(pitch), format,
        [](void* memory) { AlignedAllocator::Free(memory); }, pixels);
}
