#pragma once

#include "ScreenCapturer.h"

#include <QImage>
#include <QList>
#include <QRect>

// Keeps what a capturer reports: the last buffer handed over, a copy of its picture
// (RGB32), whether the buffer's pixels were all opaque, and every fallback rectangle.
// The copy is written again in place while nobody else holds it: on a screen of 3840x2160
// a new one for each capture would cost the test more than the capture itself.
class RecordingCallback : public ScreenCapturer::Callback
{
public:
    void onCaptured(const uint8_t* pixels, const CaptureBitmapHeader& header) override;
    void onCaptureFallback(const QRect& rect) override;
    // Forgets every report; picture stays as it is until the next capture writes it.
    void forget();

    int captures = 0;
    CaptureBitmapHeader header;
    const uint8_t* pixels = nullptr;
    QImage picture;
    bool opaque = false;
    QList<QRect> fallbacks;
};
