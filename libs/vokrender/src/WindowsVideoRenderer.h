#pragma once

#include "vokrender_export.h"
#include "PlatformVideoRenderer.h"

#include <memory>

class OsVersionQuery;

// Picks the window renderer once, at Init: the compositing (Direct3D 9) renderer on NT 6
// or later or when the version cannot be read, else the DrawDib one; then passes every
// operation to it under its lock.
class VOKRENDER_AUTOTEST_EXPORT WindowsVideoRenderer : public PlatformVideoRenderer
{
public:
    WindowsVideoRenderer(int32_t id, RenderSurface* window, bool fullScreen,
                         const OsVersionQuery& osVersion);
    ~WindowsVideoRenderer() override;

    VOKRENDER_WINDOW_RENDERER_OPERATIONS(override)
    int RenderType() const override;
    int32_t GetScreenResolution(uint32_t& width, uint32_t& height) const override;

private:
    bool wantsDirect3D() const;

    RenderSurface* m_window;
    bool m_fullScreen;
    const OsVersionQuery& m_osVersion;
    std::unique_ptr<WindowRenderer> m_renderer;
};
