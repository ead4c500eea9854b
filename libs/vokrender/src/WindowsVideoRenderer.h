#pragma once

#include "vokrender_export.h"
#include "CriticalSectionLock.h"
#include "PlatformVideoRenderer.h"

#include <memory>

class OsVersionQuery;
class WindowRenderer;

// Picks the window renderer once, at Init: the compositing (Direct3D 9) renderer on NT 6
// or later or when the version cannot be read, else the DrawDib one; then passes every
// operation to it under its lock.
class VOKRENDER_AUTOTEST_EXPORT WindowsVideoRenderer : public PlatformVideoRenderer
{
public:
    WindowsVideoRenderer(int32_t id, RenderSurface* window, bool fullScreen,
                         const OsVersionQuery& osVersion);
    ~WindowsVideoRenderer() override;

    int32_t Init() override;
    int32_t ChangeUniqueId(int32_t id) override;
    int32_t ChangeWindow(RenderSurface* window) override;
    VideoRenderCallback* AddIncomingRenderStream(uint32_t streamId, uint32_t zOrder, float left,
                                                 float top, float right, float bottom) override;
    int32_t DeleteIncomingRenderStream(uint32_t streamId) override;
    int32_t GetIncomingRenderStreamProperties(uint32_t streamId, uint32_t& zOrder, float& left,
                                              float& top, float& right,
                                              float& bottom) const override;
    int32_t StartRender() override;
    int32_t StopRender() override;
    int RenderType() const override;
    int PreferredVideoType() const override;
    bool IsFullScreen() const override;
    int32_t GetScreenResolution(uint32_t& width, uint32_t& height) const override;
    uint32_t RenderFrameRate(uint32_t streamId) override;
    int32_t SetStreamCropping(uint32_t streamId, float left, float top, float right,
                              float bottom) override;
    int32_t ConfigureRenderer(uint32_t streamId, uint32_t zOrder, float left, float top,
                              float right, float bottom) override;
    int32_t SetTransparentBackground(bool enable) override;
    int32_t SetText(uint8_t textId, const uint8_t* text, int32_t textLength, uint32_t textColor,
                    uint32_t backgroundColor, float left, float top, float right,
                    float bottom) override;
    int32_t SetBitmap(const QImage* bitmap, const uint32_t* colorKey, float left, float top,
                      float right, float bottom) override;
    int32_t SetKeepAspectRatio(int keep) override;
    int32_t SetDisplayZoom(int x, int y, int width, int height) override;

private:
    bool wantsDirect3D() const;

    mutable CriticalSectionLock m_lock;
    int32_t m_id;
    RenderSurface* m_window;
    bool m_fullScreen;
    const OsVersionQuery& m_osVersion;
    std::unique_ptr<WindowRenderer> m_renderer;
};
