#pragma once

#include "vokrender_export.h"
#include "CriticalSectionLock.h"
#include "WindowRenderer.h"

// The renderer behind a render module: owns the drawing on the module's surface and
// gives each stream a channel that receives its frames. It keeps the module's id under
// its lock, which the renderers take for every operation.
class VOKRENDER_AUTOTEST_EXPORT PlatformVideoRenderer : public WindowRenderer
{
public:
    explicit PlatformVideoRenderer(int32_t id);

    virtual int32_t ChangeUniqueId(int32_t id);
    virtual int RenderType() const = 0;
    // 0 for every platform renderer.
    virtual int PreferredVideoType() const;
    virtual int32_t GetScreenResolution(uint32_t& width, uint32_t& height) const = 0;
    // Not measured: 0.
    virtual uint32_t RenderFrameRate(uint32_t streamId);
    // Zooming is not done by a platform renderer: accepted with 0.
    virtual int32_t SetDisplayZoom(int x, int y, int width, int height);

protected:
    mutable CriticalSectionLock m_lock;

private:
    int32_t m_id;
};
