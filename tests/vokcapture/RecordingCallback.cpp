#include "RecordingCallback.h"

#include <cstring>

void RecordingCallback::onCaptured(const uint8_t* pixels, const CaptureBitmapHeader& captured)
{
    ++captures;
    header = captured;
    picture = QImage(captured.width, captured.height, QImage::Format_ARGB32);
    if (captured.sizeImage == size_t(picture.sizeInBytes()))
        std::memcpy(picture.bits(), pixels, captured.sizeImage);
    else
        picture = QImage();
}

void RecordingCallback::onCaptureFallback(const QRect& rect)
{
    fallbacks.append(rect);
}
