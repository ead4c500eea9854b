#include "RecordingCallback.h"

#include <cstring>

void RecordingCallback::onCaptured(const uint8_t* pixels, const CaptureBitmapHeader& captured)
{
    ++captures;
    header = captured;
    this->pixels = pixels;
    const QSize size(captured.width, captured.height);
    if (picture.size() != size || !picture.isDetached())
        picture = QImage(size, QImage::Format_RGB32);
    if (captured.sizeImage != size_t(picture.sizeInBytes())) {
        picture = QImage();
        opaque = false;
        return;
    }
    // The fourth byte of a captured pixel may be unused; RGB32 wants it 0xFF. The copy
    // takes the bytes as they are and the toolkit's conversion sets that byte; where it
    // already was 0xFF everywhere, the copy still holds the captured bytes.
    const size_t bytes = size_t(picture.sizeInBytes());
    picture.reinterpretAsFormat(QImage::Format_ARGB32);
    std::memcpy(picture.bits(), pixels, bytes);
    picture.convertTo(QImage::Format_RGB32);
    opaque = std::memcmp(picture.constBits(), pixels, bytes) == 0;
}

void RecordingCallback::onCaptureFallback(const QRect& rect)
{
    fallbacks.append(rect);
}

void RecordingCallback::forget()
{
    captures = 0;
    header = CaptureBitmapHeader();
    pixels = nullptr;
    opaque = false;
    fallbacks.clear();
}
