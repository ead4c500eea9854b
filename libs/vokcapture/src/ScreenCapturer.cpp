/*
 * Base capturer defaults: excluded windows are ignored, no picture is lent out, and the backend is
 * asked about compositing with no display name.
 */
#include "ScreenCapturer.h"

#include "CaptureBackend.h"

ScreenCapturer::Callback::~Callback() = default;

ScreenCapturer::~ScreenCapturer() = default;

bool ScreenCapturer::compositingManagerRuns()
{
    return CaptureBackend::compositingManagerRuns(QByteArray());
}

void ScreenCapturer::SetExcludedWindow(WId) { }

void ScreenCapturer::appendExcludedWindow(WId) { }

QImage ScreenCapturer::sharedPicture() const
{
    return QImage();
}
