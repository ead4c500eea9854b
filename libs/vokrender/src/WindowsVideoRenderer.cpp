/*
 * Chooses and owns one window renderer for a surface, and forwards each window-renderer operation
 * to it under m_lock. Init builds the renderer on its first call, Direct3D 9 or DrawDib as
 * wantsDirect3D decides, and runs that renderer's own Init on every call. Until Init has run there
 * is no renderer. Each forwarding call then returns -1, null or false and changes nothing, so
 * callers must call Init first.
 */
#include "WindowsVideoRenderer.h"

#include "OsVersionQuery.h"
#include "RenderSurface.h"
#include "VideoRenderDirect3D9.h"
#include "VideoRenderDrawDib.h"

#include <mutex>

using Guard = std::lock_guard<CriticalSectionLock>;

namespace {
constexpr int kWindowsRenderType = 1;
// Lowest NT major version for which the Direct3D 9 renderer is picked; NT 5 gets DrawDib.
constexpr int kFirstDirect3DMajor = 6;
}

WindowsVideoRenderer::WindowsVideoRenderer(int32_t id, RenderSurface* window, bool fullScreen,
                                           const OsVersionQuery& osVersion)
    : PlatformVideoRenderer(id)
    , m_window(window)
    , m_fullScreen(fullScreen)
    , m_osVersion(osVersion)
{
}

WindowsVideoRenderer::~WindowsVideoRenderer()
{
    // Every forwarding method takes this lock too, so a call already inside the renderer finishes
    // before the renderer is destroyed.
    Guard guard(m_lock);
    m_renderer.reset();
}

bool WindowsVideoRenderer::wantsDirect3D() const
{
    OsVersion version;
    // The basic query runs only if the extended one fails. When both fail, the version is unknown
    // and Direct3D is chosen. With a version read, NT 6.1 gives true, while NT 5.1 or a non-NT
    // platform gives false.
    if (!m_osVersion.ExtendedVersion(version) && !m_osVersion.BasicVersion(version))
        return true;
    return version.platformId == OsVersion::kPlatformNt && version.major >= kFirstDirect3DMajor;
}

int32_t WindowsVideoRenderer::Init()
{
    Guard guard(m_lock);
    // The choice is made once. A later Init keeps the renderer it finds and only runs that
    // renderer's Init again.
    if (!m_renderer) {
        if (wantsDirect3D())
            m_renderer = std::make_unique<VideoRenderDirect3D9>(m_window, m_fullScreen);
        else
            m_renderer = std::make_unique<VideoRenderDrawDib>(m_window, m_fullScreen);
    }
    // A failed Init leaves the renderer in place, so a retry calls the same renderer's Init again.
    return m_renderer->Init();
}

int32_t WindowsVideoRenderer::ChangeWindow(RenderSurface* window)
{
    Guard guard(m_lock);
    return m_renderer ? m_renderer->ChangeWindow(window) : -1;
}

VideoRenderCallback* WindowsVideoRenderer::AddIncomingRenderStream(uint32_t streamId,
                                                                   uint32_t zOrder, float left,
                                                                   float top, float right,
                                                                   float bottom)
{
    Guard guard(m_lock);
    return m_renderer
               ? m_renderer->AddIncomingRenderStream(streamId, zOrder, left, top, right, bottom)
               : nullptr;
}

int32_t WindowsVideoRenderer::DeleteIncomingRenderStream(uint32_t streamId)
{
    Guard guard(m_lock);
    return m_renderer ? m_renderer->DeleteIncomingRenderStream(streamId) : -1;
}

int32_t WindowsVideoRenderer::GetIncomingRenderStreamProperties(uint32_t streamId, uint32_t& zOrder,
                                                                float& left, float& top,
                                                                float& right, float& bottom) const
{
    Guard guard(m_lock);
    // Outputs are zeroed first, so a caller gets zeros rather than its old values when there is no
    // renderer.
    zOrder = 0;
    left = top = right = bottom = 0.0f;
    return m_renderer ? m_renderer->GetIncomingRenderStreamProperties(streamId, zOrder, left, top,
                                                                      right, bottom)
                      : -1;
}

int32_t WindowsVideoRenderer::StartRender()
{
    Guard guard(m_lock);
    return m_renderer ? m_renderer->StartRender() : -1;
}

int32_t WindowsVideoRenderer::StopRender()
{
    Guard guard(m_lock);
    return m_renderer ? m_renderer->StopRender() : -1;
}

int WindowsVideoRenderer::RenderType() const
{
    return kWindowsRenderType;
}

bool WindowsVideoRenderer::IsFullScreen() const
{
    Guard guard(m_lock);
    return m_renderer ? m_renderer->IsFullScreen() : false;
}

int32_t WindowsVideoRenderer::GetScreenResolution(uint32_t& width, uint32_t& height) const
{
    Guard guard(m_lock);
    // The size comes from the surface, not the renderer, and a null surface gives an empty size.
    // Negative sides are clamped to 0, so a 0 by -5 size reports 0 by 0 and returns -1. Without a
    // renderer the call also returns -1, though width and height are still written.
    const QSize size = m_window ? m_window->clientSize() : QSize();
    width = uint32_t(qMax(size.width(), 0));
    height = uint32_t(qMax(size.height(), 0));
    return m_renderer && !size.isEmpty() ? 0 : -1;
}

int32_t WindowsVideoRenderer::SetStreamCropping(uint32_t streamId, float left, float top,
                                                float right, float bottom)
{
    Guard guard(m_lock);
    return m_renderer ? m_renderer->SetStreamCropping(streamId, left, top, right, bottom) : -1;
}

int32_t WindowsVideoRenderer::ConfigureRenderer(uint32_t streamId, uint32_t zOrder, float left,
                                                float top, float right, float bottom)
{
    Guard guard(m_lock);
    return m_renderer ? m_renderer->ConfigureRenderer(streamId, zOrder, left, top, right, bottom)
                      : -1;
}

int32_t WindowsVideoRenderer::SetTransparentBackground(bool enable)
{
    Guard guard(m_lock);
    return m_renderer ? m_renderer->SetTransparentBackground(enable) : -1;
}

int32_t WindowsVideoRenderer::SetText(uint8_t textId, const uint8_t* text, int32_t textLength,
                                      uint32_t textColor, uint32_t backgroundColor, float left,
                                      float top, float right, float bottom)
{
    Guard guard(m_lock);
    return m_renderer ? m_renderer->SetText(textId, text, textLength, textColor, backgroundColor,
                                            left, top, right, bottom)
                      : -1;
}

int32_t WindowsVideoRenderer::SetBitmap(const QImage* bitmap, const uint32_t* colorKey, float left,
                                        float top, float right, float bottom)
{
    Guard guard(m_lock);
    return m_renderer ? m_renderer->SetBitmap(bitmap, colorKey, left, top, right, bottom) : -1;
}

int32_t WindowsVideoRenderer::SetKeepAspectRatio(int keep)
{
    Guard guard(m_lock);
    return m_renderer ? m_renderer->SetKeepAspectRatio(keep) : -1;
}
