#pragma once

#include "ScreenCapturer.h"

#include <QImage>
#include <QList>
#include <QRect>

// Keeps what a capturer reports: a copy of the last picture (RGB32) and every fallback
// rectangle.
class RecordingCallback : public ScreenCapturer::Callback
{
public:
    void onCaptured(const uint8_t* pixels, const CaptureBitmapHeader& header) override;
    void onCaptureFallback(const QRect& rect) override;

    int captures = 0;
    CaptureBitmapHeader header;
    QImage picture;
    QList<QRect> fallbacks;
};
