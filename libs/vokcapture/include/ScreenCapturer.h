#pragma once

#include "vokcapture_export.h"
#include "CaptureBitmapHeader.h"

#include <QImage>
#include <QRect>
#include <QtGui/qwindowdefs.h>

#include <cstdint>

// Captures the screen for projection. Every operation runs on the GUI thread.
class VOKCAPTURE_EXPORT ScreenCapturer
{
public:
    // Implemented by the caller; called synchronously from Capture().
    class Callback
    {
    public:
        virtual ~Callback();

        // A finished capture. The buffer belongs to the capturer and stays valid only
        // until its next capture or its destruction.
        virtual void onCaptured(const uint8_t* pixels, const CaptureBitmapHeader& header) = 0;

        // The capturer produced no picture for rect: grab it another way.
        virtual void onCaptureFallback(const QRect& rect) = 0;
    };

    virtual ~ScreenCapturer();

    // Whether a compositing manager paints the default display's screen: translucent
    // windows show what lies beneath them only then.
    static bool compositingManagerRuns();

    virtual bool Start(Callback* callback) = 0;
    virtual void Capture(const QRect& rect) = 0;

    // Windows to leave out of the picture; the base class ignores them.
    virtual void SetExcludedWindow(WId window);
    virtual void appendExcludedWindow(WId window);

    // The picture last handed to Callback::onCaptured as an opaque ARGB32 image over the
    // capturer's own buffer, lent: while the image or a copy of it lives, the capturer
    // captures into other buffers, so its pixels stay as they are, also after the
    // capturer is gone. A null image when there is none or the capturer does not lend
    // its buffers, as the base class does not.
    virtual QImage sharedPicture() const;
};
