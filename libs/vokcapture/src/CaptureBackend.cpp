/*
 * Both static entry points hand the display name to the X11 backend, whose open and
 * compositing-manager check do the work.
 */
#include "CaptureBackend.h"

#include "CaptureBackendX11.h"

CaptureBackend::~CaptureBackend() = default;

CaptureBackend::Opened CaptureBackend::open(const QByteArray& displayName)
{
    // Failure comes back as Opened with a null backend and an error.
    return CaptureBackendX11::open(displayName);
}

bool CaptureBackend::compositingManagerRuns(const QByteArray& displayName)
{
    return CaptureBackendX11::compositingManagerRuns(displayName);
}
