/*
 * Implements the window renderer operations as calls that report success and change nothing, and
 * serves as the render callback of every stream. Streams added here all receive this same object,
 * whose RenderFrame drops the frame after briefly taking the lock. The full-screen flag given at
 * construction is the only state kept.
 */
#include "ExternalVideoRenderer.h"

#include <mutex>

using Guard = std::lock_guard<CriticalSectionLock>;

ExternalVideoRenderer::ExternalVideoRenderer(int32_t id, RenderSurface*, bool fullScreen)
    : PlatformVideoRenderer(id)
    , m_fullScreen(fullScreen)
{
}

int32_t ExternalVideoRenderer::Init()
{
    return 0;
}

int32_t ExternalVideoRenderer::ChangeWindow(RenderSurface*)
{
    return 0;
}

VideoRenderCallback* ExternalVideoRenderer::AddIncomingRenderStream(uint32_t, uint32_t, float,
                                                                    float, float, float)
{
    Guard guard(m_lock);
    // No channel is created; every stream shares this object as its callback.
    return this;
}

int32_t ExternalVideoRenderer::DeleteIncomingRenderStream(uint32_t)
{
    return 0;
}

int32_t ExternalVideoRenderer::GetIncomingRenderStreamProperties(uint32_t, uint32_t& zOrder,
                                                                 float& left, float& top,
                                                                 float& right, float& bottom) const
{
    Guard guard(m_lock);
    // No stream settings are stored, so every field reads back as zero.
    zOrder = 0;
    left = top = right = bottom = 0.0f;
    return 0;
}

int32_t ExternalVideoRenderer::StartRender()
{
    return 0;
}

int32_t ExternalVideoRenderer::StopRender()
{
    return 0;
}

int ExternalVideoRenderer::RenderType() const
{
    return 0;
}

bool ExternalVideoRenderer::IsFullScreen() const
{
    Guard guard(m_lock);
    return m_fullScreen;
}

int32_t ExternalVideoRenderer::GetScreenResolution(uint32_t& width, uint32_t& height) const
{
    // The outputs are zeroed and -1 returned, so callers see no screen size.
    width = 0;
    height = 0;
    return -1;
}

int32_t ExternalVideoRenderer::SetStreamCropping(uint32_t, float, float, float, float)
{
    return 0;
}

int32_t ExternalVideoRenderer::ConfigureRenderer(uint32_t, uint32_t, float, float, float, float)
{
    return 0;
}

int32_t ExternalVideoRenderer::SetTransparentBackground(bool)
{
    return 0;
}

int32_t ExternalVideoRenderer::SetText(uint8_t, const uint8_t*, int32_t, uint32_t, uint32_t, float,
                                       float, float, float)
{
    return 0;
}

int32_t ExternalVideoRenderer::SetBitmap(const QImage*, const uint32_t*, float, float, float, float)
{
    return 0;
}

int32_t ExternalVideoRenderer::SetKeepAspectRatio(int)
{
    return 0;
}

int32_t ExternalVideoRenderer::RenderFrame(uint32_t, webrtc::I420VideoFrame&)
{
    // The frame is neither kept nor drawn; the lock only orders this call with the others that
    // take it.
    Guard guard(m_lock);
    return 0;
}
