#pragma once

#include "CaptureBackend.h"

// Reads the screen of an X server over its own connection: the root's children are
// redirected off screen (Composite), every viewable one that is not left out is
// composited in stacking order onto a canvas (XRender) and the canvas is read through
// shared memory (XShm). The X11 headers stay inside the source file.
class CaptureBackendX11 : public CaptureBackend
{
public:
    static Opened open(const QByteArray& displayName);

    ~CaptureBackendX11() override;

    CaptureBackendX11(const CaptureBackendX11&) = delete;
    CaptureBackendX11& operator=(const CaptureBackendX11&) = delete;

    void setExcludedWindows(const QVector<WId>& windows) override;
    bool grab(const QRect& area, CaptureFrame* frame) override;

private:
    struct Resources;

    explicit CaptureBackendX11(std::unique_ptr<Resources> resources);

    std::unique_ptr<Resources> m_x;
    QVector<WId> m_excluded;
};
