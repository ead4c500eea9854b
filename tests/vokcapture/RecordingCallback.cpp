#include "RecordingCallback.h"

#include <cstring>

void RecordingCallback::onCaptured(const uint8_t* pixels, const CaptureBitmapHeader& captured)
{
    ++captures;
    header = captured;
    this->pixels = pixels;
    picture = QImage(captured.width, captured.height, QImage::Format_RGB32);
    if (captured.sizeImage != size_t(picture.sizeInBytes())) {
        picture = QImage();
        opaque = false;
        return;
    }
    std::memcpy(picture.bits(), pixels, captured.sizeImage);
    // The fourth byte of a captured pixel may be unused; RGB32 wants it 0xFF.
    opaque = true;
    auto* pixel = reinterpret_cast<QRgb*>(picture.bits());
    for (qsizetype i = 0, n = picture.sizeInBytes() / 4; i < n; ++i) {
        opaque = opaque && qAlpha(pixel[i]) == 0xff;
        pixel[i] |= 0xff000000u;
    }
}

void RecordingCallback::onCaptureFallback(const QRect& rect)
{
    fallbacks.append(rect);
}
