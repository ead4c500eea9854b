#include "RecordingCallback.h"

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
    // The fourth byte of a captured pixel may be unused; RGB32 wants it 0xFF.
    const auto* from = reinterpret_cast<const QRgb*>(pixels);
    auto* to = reinterpret_cast<QRgb*>(picture.bits());
    QRgb alphas = 0xff000000u;
    for (qsizetype i = 0, n = picture.sizeInBytes() / 4; i < n; ++i) {
        alphas &= from[i];
        to[i] = from[i] | 0xff000000u;
    }
    opaque = (alphas & 0xff000000u) == 0xff000000u;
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
