#pragma once

#include <QRect>

class ScreenCapturer;

namespace VokPaas {

// The capture state: the capturer and the rectangle it captures.
struct IXCaptureThread
{
    ScreenCapturer* capturer = nullptr;
    QRect rect;
};

} // namespace VokPaas
