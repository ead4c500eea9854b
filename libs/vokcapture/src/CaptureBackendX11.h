#pragma once

#include "CaptureBackend.h"
#include "vokcapture_export.h"

#include <functional>

// Reads the screen of an X server over its own connection. The server draws the root
// (what the user sees) straight into a shared-memory pixmap of 32 bits, opaque; only
// where an excluded window is on top is the picture put together again in place, from
// the pixmaps the server keeps of the windows beneath (Composite: border and shape
// included) and from the root's background. Where the screen is read whole and no
// compositing manager runs, the rows the excluded windows lie in are drawn so at once, when
// that costs less than reading them and putting the windows' areas together after. Under a
// compositing manager the screen is what the manager paints: translucent windows are
// blended as it blends them, the background is the one it paints, and places an excluded
// window left are put together again too, since the manager may not have repainted them
// yet. Where the server has the DAMAGE extension, a grab reads only what changed since the
// last one (what was drawn on the screen, and beneath the excluded windows what was drawn
// or moved there), a rectangle as the rows of the screen's width it spans where those cost
// less; the rest of each picture is the last one's, copied while the server reads. The
// server tells only that the screen or a watched window was drawn on since the last grab,
// once however much is drawn; a grab reads what is known already (windows that moved, or
// the whole screen where the last grab found it drawn on widely), and one round trip then
// says what else changed before the read, which a second pass reads. Where the server joins
// screens (Xinerama), pictures are drawn into a plain pixmap and copied into the shared
// memory. The window stack is kept from X events. Pictures are lent out as images over their
// segments. The X11 headers stay inside the source files.
class VOKCAPTURE_AUTOTEST_EXPORT CaptureBackendX11 : public CaptureBackend
{
public:
    static Opened open(const QByteArray& displayName);
    static bool compositingManagerRuns(const QByteArray& displayName);

    ~CaptureBackendX11() override;

    CaptureBackendX11(const CaptureBackendX11&) = delete;
    CaptureBackendX11& operator=(const CaptureBackendX11&) = delete;

    void setExcludedWindows(const std::vector<WId>& windows) override;
    bool grab(const QRect& area, CaptureFrame* frame) override;
    QRect desktop() const override;

    // Called by each grab once it has taken in the events read so far, just before it asks
    // for the screen: the suites change the screen there, as another program may.
    void setBeforeReadHook(std::function<void()> hook);

private:
    struct Resources;

    explicit CaptureBackendX11(std::unique_ptr<Resources> resources);

    std::unique_ptr<Resources> m_x;
};
