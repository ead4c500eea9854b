/*
 * Builds a width×height buffer of 32-bit pixels in which every byte is 0x7f, with a matching
 * single-plane 32-bit header. Once Start has stored a callback, each Capture passes that same
 * buffer to it. With ItsBuffer the alpha bytes become 0xff and the shared picture wraps the buffer
 * without copying; with AnotherPicture it is a separate white image; otherwise it stays a null
 * QImage.
 */
#include "SyntheticCapturer.h"

SyntheticCapturer::SyntheticCapturer(int width, int height, Lends lends)
    : m_pixels(size_t(width) * size_t(height) * 4, 0x7f)
{
    m_header.size = sizeof(CaptureBitmapHeader);
    m_header.width = width;
    m_header.height = height;
    m_header.planes = 1;
    m_header.bitCount = 32;
    m_header.sizeImage = uint32_t(m_pixels.size());
    if (lends == Lends::ItsBuffer) {
        // Every fourth byte starting at index 3 is set. For a 2×1 picture, that is indices 3 and 7
        // of 8.
        for (size_t alpha = 3; alpha < m_pixels.size(); alpha += 4)
            m_pixels[alpha] = 0xff;
        // The QImage uses m_pixels without copying, so it depends on this object's buffer staying
        // alive and unchanged in size.
        m_lent = QImage(m_pixels.data(), width, height, width * 4, QImage::Format_ARGB32);
    } else if (lends == Lends::AnotherPicture) {
        m_lent = QImage(width, height, QImage::Format_ARGB32);
        m_lent.fill(Qt::white);
    }
}

bool SyntheticCapturer::Start(Callback* callback)
{
    m_callback = callback;
    return true;
}

void SyntheticCapturer::Capture(const QRect&)
{
    // Counts the call even before Start, so captures() also includes requests that reached no
    // callback.
    ++m_captures;
    if (!m_callback)
        return;
    m_callback->onCaptured(m_pixels.data(), m_header);
}

QImage SyntheticCapturer::sharedPicture() const
{
    return m_lent;
}

int SyntheticCapturer::captures() const
{
    return m_captures;
}

bool SyntheticCapturer::started() const
{
    return m_callback != nullptr;
}

const uint8_t* SyntheticCapturer::pixels() const
{
    return m_pixels.data();
}
