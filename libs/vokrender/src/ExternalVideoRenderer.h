#pragma once

#include "PlatformVideoRenderer.h"
#include "VideoRenderCallback.h"

// Renderer type 0: accepts every operation and draws nothing. It is its own channel
// for every stream.
class ExternalVideoRenderer : public PlatformVideoRenderer, public VideoRenderCallback
{
public:
    ExternalVideoRenderer(int32_t id, RenderSurface* window, bool fullScreen);

    VOKRENDER_WINDOW_RENDERER_OPERATIONS(override)
    int RenderType() const override;
    int32_t GetScreenResolution(uint32_t& width, uint32_t& height) const override;

    int32_t RenderFrame(uint32_t streamId, webrtc::I420VideoFrame& frame) override;

private:
    bool m_fullScreen;
};
