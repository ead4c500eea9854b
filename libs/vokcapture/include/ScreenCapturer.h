#pragma once

#include "vokcapture_export.h"
#include "CaptureBitmapHeader.h"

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

    virtual bool Start(Callback* callback) = 0;
    virtual void Capture(const QRect& rect) = 0;

    // Windows to leave out of the picture; the base class ignores them.
    virtual void SetExcludedWindow(WId window);
    virtual void appendExcludedWindow(WId window);
};
