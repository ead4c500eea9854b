#include "SyntheticCapturer.h"

SyntheticCapturer::SyntheticCapturer(int width, int height)
    : m_pixels(size_t(width) * size_t(height) * 4, 0x7f)
{
    m_header.size = sizeof(CaptureBitmapHeader);
    m_header.width = width;
    m_header.height = height;
    m_header.planes = 1;
    m_header.bitCount = 32;
    m_header.sizeImage = uint32_t(m_pixels.size());
}

bool SyntheticCapturer::Start(Callback* callback)
{
    m_callback = callback;
    return true;
}

void SyntheticCapturer::Capture(const QRect&)
{
    if (!m_callback)
        return;
    ++m_captures;
    m_callback->onCaptured(m_pixels.data(), m_header);
}

int SyntheticCapturer::captures() const
{
    return m_captures;
}

bool SyntheticCapturer::started() const
{
    return m_callback != nullptr;
}
