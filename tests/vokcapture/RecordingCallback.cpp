#include "RecordingCallback.h"

#include <cstring>

void RecordingCallback::onCaptured(const uint8_t* pixels, const CaptureBitmapHeader& captured)
{
    ++captures;
    header = captured;
    picture = QImage(captured.width, captured.height, QImage::Format_RGB32);
    if (captured.sizeImage != size_t(picture.sizeInBytes())) {
        picture = QImage();
        return;
    }
    std::memcpy(picture.bits(), pixels, captured.sizeImage);
    // The fourth byte of a captured pixel is unused; RGB32 wants it 0xFF.
    auto* pixel = reinterpret_cast<QRgb*>(picture.bits());
    for (qsizetype i = 0, n = picture.sizeInBytes() / 4; i < n; ++i)
        pixel[i] |= 0xff000000u;
}

void RecordingCallback::onCaptureFallback(const QRect& rect)
{
    fallbacks.append(rect);
}
