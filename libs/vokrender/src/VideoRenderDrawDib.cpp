/*
 * Runs a renderer that keeps one DrawDibChannel per stream, keyed by the stream id cut to 16 bits.
 * Each channel is built with this renderer's lock and window and with the stream's settings, and
 * the channels do the drawing themselves. The renderer has no present thread; Init only arms a
 * refresh timer at the display rate and checks that the window has a size. Most optional features
 * are reported as unsupported. SetBitmap is the only one of those that returns -1.
 */
#include "VideoRenderDrawDib.h"

#include "DrawDibChannel.h"
#include "RenderSurface.h"
#include "Trace.h"

#include <mutex>

using Guard = std::lock_guard<CriticalSectionLock>;

namespace {

constexpr int kDefaultRefreshRate = 60;

// The result is passed through, so each caller chooses what an unsupported call returns.
int32_t notSupported(int32_t result)
{
    Trace(kTraceError, kTraceVideoRenderer, -1, "Not supported.");
    return result;
}

} // namespace

VideoRenderDrawDib::VideoRenderDrawDib(RenderSurface* window, bool fullScreen)
    : m_window(window)
    , m_fullScreen(fullScreen)
{
}

VideoRenderDrawDib::~VideoRenderDrawDib()
{
    Trace(kTraceInfo, kTraceVideoRenderer, -1, "VideoRenderDrawDib::CloseDevice");
    Guard guard(m_lock);
    m_channels.clear();
}

// The timer stays armed even when InitDevice fails. For a 60 Hz fallback its period is 1000 / 60 =
// 16 ms.
int32_t VideoRenderDrawDib::Init()
{
    Trace(kTraceInfo, kTraceVideoRenderer, -1, "VideoRenderDrawDib::Init");
    Guard guard(m_lock);
    int rate = m_window ? m_window->refreshRate() : 0;
    if (rate <= 1)
        rate = kDefaultRefreshRate;
    m_refreshEvent.ArmTimer(true, static_cast<unsigned long>(1000 / rate));
    return InitDevice();
}

// The window is only checked here, not kept; -1 is returned when there is none or it has no size.
int VideoRenderDrawDib::InitDevice()
{
    if (!m_window || m_window->clientSize().isEmpty()) {
        Trace(kTraceError, kTraceVideoRenderer, -1,
              "VideoRenderDrawDib::InitDevice Could not get window size");
        return -1;
    }
    return 0;
}

// An existing id is replaced by assignment, which destroys its old channel. The returned pointer
// is owned by m_channels until the stream is deleted or replaced.
VideoRenderCallback* VideoRenderDrawDib::AddIncomingRenderStream(uint32_t streamId, uint32_t zOrder,
                                                                 float left, float top, float right,
                                                                 float bottom)
{
    Guard guard(m_lock);
    auto channel = std::make_unique<DrawDibChannel>(m_lock, m_window, streamId, zOrder, left, top,
                                                    right, bottom);
    DrawDibChannel* entry = channel.get();
    m_channels[static_cast<uint16_t>(streamId)] = std::move(channel);
    return entry;
}

// Returns -1 when no stream has the id cut to 16 bits.
int32_t VideoRenderDrawDib::DeleteIncomingRenderStream(uint32_t streamId)
{
    Guard guard(m_lock);
    return m_channels.erase(static_cast<uint16_t>(streamId)) ? 0 : -1;
}

int32_t VideoRenderDrawDib::GetIncomingRenderStreamProperties(uint32_t streamId, uint32_t& zOrder,
                                                              float& left, float& top, float& right,
                                                              float& bottom) const
{
    Guard guard(m_lock);
    auto it = m_channels.find(static_cast<uint16_t>(streamId));
    if (it == m_channels.end()) {
        Trace(kTraceError, kTraceVideoRenderer, -1, "DrawDib render failed to find channel");
        return -1;
    }
    it->second->GetStreamSettings(zOrder, left, top, right, bottom);
    return 0;
}

int32_t VideoRenderDrawDib::StartRender()
{
    return 0;
}

int32_t VideoRenderDrawDib::StopRender()
{
    return 0;
}

bool VideoRenderDrawDib::IsFullScreen() const
{
    return m_fullScreen;
}

int32_t VideoRenderDrawDib::SetStreamCropping(uint32_t, float, float, float, float)
{
    return notSupported(0);
}

// Only checks that the stream exists. The new z-order and region are not applied to the channel.
int32_t VideoRenderDrawDib::ConfigureRenderer(uint32_t streamId, uint32_t, float, float, float,
                                              float)
{
    Guard guard(m_lock);
    if (!m_channels.count(static_cast<uint16_t>(streamId))) {
        Trace(kTraceError, kTraceVideoRenderer, -1, "DirectDib render failed to find channel");
        return -1;
    }
    return 0;
}

int32_t VideoRenderDrawDib::SetTransparentBackground(bool)
{
    return notSupported(0);
}

int32_t VideoRenderDrawDib::SetText(uint8_t, const uint8_t*, int32_t, uint32_t, uint32_t, float,
                                    float, float, float)
{
    return notSupported(0);
}

int32_t VideoRenderDrawDib::SetBitmap(const QImage*, const uint32_t*, float, float, float, float)
{
    // An overlay picture is drawn only by the compositing renderer.
    return notSupported(-1);
}

int32_t VideoRenderDrawDib::ChangeWindow(RenderSurface*)
{
    return notSupported(0);
}

int32_t VideoRenderDrawDib::SetKeepAspectRatio(int)
{
    // Pictures are always fitted keeping their ratio.
    return 0;
}
