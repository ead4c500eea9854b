#include "ScreenCapturer.h"

ScreenCapturer::Callback::~Callback() = default;

ScreenCapturer::~ScreenCapturer() = default;

void ScreenCapturer::SetExcludedWindow(WId) { }

void ScreenCapturer::appendExcludedWindow(WId) { }

QImage ScreenCapturer::sharedPicture() const
{
    return QImage();
}
