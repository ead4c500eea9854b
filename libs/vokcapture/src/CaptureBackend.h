#pragma once

#include "CaptureFrame.h"
#include "vokcapture_export.h"

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QtGui/qwindowdefs.h>

#include <memory>
#include <vector>

// A platform's way of reading the screen while leaving given windows out. Owns every
// platform resource it uses and releases them when destroyed.
class VOKCAPTURE_AUTOTEST_EXPORT CaptureBackend
{
public:
    enum class OpenError {
        None,
        Unavailable, // no display server or a required extension: nothing to tell the user
        Failed       // the server is there but setting up the capture failed
    };

    struct Opened
    {
        std::unique_ptr<CaptureBackend> backend; // null on failure
        OpenError error = OpenError::None;
        QString message;
    };

    // Opens this platform's backend on the named display; empty names the default one.
    static Opened open(const QByteArray& displayName);
    // Whether a compositing manager paints the named display's default screen; false where
    // the display cannot be opened.
    static bool compositingManagerRuns(const QByteArray& displayName);

    virtual ~CaptureBackend();

    // Replaces the windows left out of the following grabs; 0 entries are ignored.
    virtual void setExcludedWindows(const std::vector<WId>& windows) = 0;

    // Reads area (screen coordinates) into a buffer the backend owns; *frame points into
    // it until the grab after next or the backend's destruction, and for as long as its
    // image or a copy of that lives.
    virtual bool grab(const QRect& area, CaptureFrame* frame) = 0;
    // Every pixel of the screen the backend reads, all monitors together.
    virtual QRect desktop() const = 0;
};
