/*
 * Fronts one platform renderer for a drawing surface and keeps one IncomingVideoStream per stream
 * id, each wired to the renderer's channel for that id. Every public method that touches state
 * takes m_lock, so adding, deleting and configuring streams never interleave. Calls about the
 * surface or layout go straight to the renderer, while start and stop, queues, images, mirroring
 * and delays go to the stream. A stream exists only after AddIncomingRenderStream has made both
 * its channel and its stream object, and StartRender must follow before its thread runs. Without a
 * renderer most calls trace "No renderer" and return -1.
 */
#include "ModuleVideoRenderImpl.h"

#include "ExternalVideoRenderer.h"
#include "I420VideoFrame.h"
#include "IncomingVideoStream.h"
#include "OsVersionQuery.h"
#include "PlatformVideoRenderer.h"
#include "TickClock.h"
#include "Trace.h"
#include "WindowsVideoRenderer.h"

#include <mutex>
#include <new>

using Guard = std::lock_guard<CriticalSectionLock>;
using webrtc::I420VideoFrame;

namespace {
// ProcessIntervalMs reports this value; because ProcessTick does no work, it only sets how often
// an outside process loop calls in.
constexpr int64_t kProcessIntervalMs = 50;
}

// The caller owns the returned module. A renderType other than external, Windows or default leaves
// the renderer null; the module is still made, and its renderer calls then trace and fail. With no
// clock given, the system tick clock is used, which the module and each of its streams keep by
// reference.
VideoRenderModule* CreateVideoRenderModule(int32_t id, RenderSurface* window, bool fullScreen,
                                           int renderType, const RenderClock* clock)
{
    std::unique_ptr<PlatformVideoRenderer> renderer;
    if (renderType == kRenderExternal)
        renderer = std::make_unique<ExternalVideoRenderer>(id, window, fullScreen);
    else if (renderType == kRenderWindows || renderType == kRenderDefault)
        renderer = std::make_unique<WindowsVideoRenderer>(id, window, fullScreen,
                                                          OsVersionQuery::current());
    auto* module = new ModuleVideoRenderImpl(id, window, fullScreen, std::move(renderer),
                                             clock ? *clock : TickClock::system());
    return module;
}

// The renderer may be null. The clock must outlive the module and every stream made from it,
// because both hold only a reference.
ModuleVideoRenderImpl::ModuleVideoRenderImpl(int32_t id, RenderSurface* window, bool fullScreen,
                                             std::unique_ptr<PlatformVideoRenderer> renderer,
                                             const RenderClock& clock)
    : m_id(id)
    , m_window(window)
    , m_fullScreen(fullScreen)
    , m_renderer(std::move(renderer))
    , m_clock(clock)
{
    // A renderer that fails to start stays in place; its later calls report.
    if (m_renderer && m_renderer->Init() != 0)
        Trace(kTraceError, kTraceVideoRenderModule, m_id, "%s: renderer failed to initialise",
              __FUNCTION__);
}

ModuleVideoRenderImpl::~ModuleVideoRenderImpl()
{
    Guard guard(m_lock);
    // Streams first: their threads call into the renderer's channels.
    m_streams.clear();
    m_renderer.reset();
}

bool ModuleVideoRenderImpl::hasRenderer(const char* function) const
{
    if (m_renderer)
        return true;
    Trace(kTraceError, kTraceVideoRenderModule, m_id, "%s: No renderer", function);
    return false;
}

IncomingVideoStream* ModuleVideoRenderImpl::stream(uint32_t streamId, const char* function) const
{
    auto it = m_streams.find(streamId);
    if (it != m_streams.end())
        return it->second.get();
    Trace(kTraceError, kTraceVideoRenderModule, m_id, "%s: stream doesn't exist", function);
    return nullptr;
}

// Only the module and the renderer take the new id. Streams already made keep the id they were
// built with, since IncomingVideoStream holds it as a const member; streams added later get the
// new one.
int32_t ModuleVideoRenderImpl::SetModuleId(int32_t id)
{
    Guard guard(m_lock);
    m_id = id;
    if (m_renderer)
        m_renderer->ChangeUniqueId(id);
    return 0;
}

int64_t ModuleVideoRenderImpl::ProcessIntervalMs()
{
    return kProcessIntervalMs;
}

int32_t ModuleVideoRenderImpl::ProcessTick()
{
    return 0;
}

RenderSurface* ModuleVideoRenderImpl::WindowHandle()
{
    Guard guard(m_lock);
    return m_window;
}

// The new window goes only to the renderer; m_window, and so WindowHandle, still gives the one
// passed at construction.
int32_t ModuleVideoRenderImpl::ChangeWindow(RenderSurface* window)
{
    Guard guard(m_lock);
    if (!hasRenderer(__FUNCTION__))
        return -1;
    return m_renderer->ChangeWindow(window);
}

// The steps keep the renderer's channels and m_streams in step. The duplicate check comes before
// the renderer is asked, so an existing channel is never touched, and every later failure deletes
// the channel just made. The returned entry is the IncomingVideoStream, not the channel: producers
// call its RenderFrame, and its thread passes due frames on to the channel. Null on any failure.
VideoRenderCallback* ModuleVideoRenderImpl::AddIncomingRenderStream(uint32_t streamId,
                                                                    uint32_t zOrder, float left,
                                                                    float top, float right,
                                                                    float bottom)
{
    Guard guard(m_lock);
    if (!hasRenderer(__FUNCTION__))
        return nullptr;
    if (m_streams.count(streamId)) {
        Trace(kTraceError, kTraceVideoRenderModule, m_id, "%s: stream already exists",
              __FUNCTION__);
        return nullptr;
    }
    VideoRenderCallback* channel = m_renderer->AddIncomingRenderStream(streamId, zOrder, left, top,
                                                                       right, bottom);
    if (!channel) {
        Trace(kTraceError, kTraceVideoRenderModule, m_id,
              "%s: Can't create incoming stream in renderer", __FUNCTION__);
        return nullptr;
    }
    // The nothrow form turns an allocation failure into the null check below, which removes the
    // renderer's channel, instead of an exception leaving that channel behind.
    std::unique_ptr<IncomingVideoStream> incoming(new (std::nothrow)
                                                      IncomingVideoStream(m_id, streamId, m_clock));
    if (!incoming) {
        Trace(kTraceError, kTraceVideoRenderModule, m_id, "%s: Can't create incoming stream",
              __FUNCTION__);
        m_renderer->DeleteIncomingRenderStream(streamId);
        return nullptr;
    }
    // On this failure the stream object is freed when incoming leaves scope, and the channel is
    // removed as above.
    if (incoming->SetRenderCallback(channel) == -1) {
        Trace(kTraceError, kTraceVideoRenderModule, m_id, "%s: Can't set render callback",
              __FUNCTION__);
        m_renderer->DeleteIncomingRenderStream(streamId);
        return nullptr;
    }
    VideoRenderCallback* entry = incoming.get();
    // Only non-null streams are ever stored, which the lookups below rely on when they call
    // through it->second.
    m_streams[streamId] = std::move(incoming);
    return entry;
}

int32_t ModuleVideoRenderImpl::DeleteIncomingRenderStream(uint32_t streamId)
{
    Guard guard(m_lock);
    if (!hasRenderer(__FUNCTION__))
        return -1;
    auto it = m_streams.find(streamId);
    if (it == m_streams.end()) {
        Trace(kTraceError, kTraceVideoRenderModule, m_id, "%s: stream doesn't exist", __FUNCTION__);
        return -1;
    }
    // The stream's thread is ended before its channel goes.
    m_streams.erase(it);
    m_renderer->DeleteIncomingRenderStream(streamId);
    return 0;
}

// Unlike most calls this needs only the stream, not the renderer; the stream's SetExternalCallback
// decides the result.
int32_t ModuleVideoRenderImpl::AddExternalRenderCallback(uint32_t streamId,
                                                         VideoRenderCallback* renderObject)
{
    Guard guard(m_lock);
    auto it = m_streams.find(streamId);
    if (it == m_streams.end()) {
        Trace(kTraceError, kTraceVideoRenderModule, m_id, "%s: stream doesn't exist", __FUNCTION__);
        return -1;
    }
    if (!it->second) {
        Trace(kTraceError, kTraceVideoRenderModule, m_id, "%s: could not get stream", __FUNCTION__);
        return -1;
    }
    return it->second->SetExternalCallback(renderObject);
}

int32_t ModuleVideoRenderImpl::GetIncomingRenderStreamProperties(uint32_t streamId,
                                                                 uint32_t& zOrder, float& left,
                                                                 float& top, float& right,
                                                                 float& bottom) const
{
    Guard guard(m_lock);
    // The outputs are zeroed first, so a caller sees zeros after any failure. The layout is then
    // read from the renderer by id, without a check against m_streams.
    zOrder = 0;
    left = top = right = bottom = 0.0f;
    if (!hasRenderer(__FUNCTION__))
        return -1;
    return m_renderer->GetIncomingRenderStreamProperties(streamId, zOrder, left, top, right,
                                                         bottom);
}

// An unknown stream gives 0 with no trace, so it looks the same as a stream that has counted no
// frames. The rate is the stream's own count, not the renderer's RenderFrameRate.
uint32_t ModuleVideoRenderImpl::GetIncomingFrameRate(uint32_t streamId)
{
    Guard guard(m_lock);
    auto it = m_streams.find(streamId);
    return it == m_streams.end() ? 0 : it->second->FrameRate();
}

uint32_t ModuleVideoRenderImpl::IncomingStreamCount() const
{
    Guard guard(m_lock);
    return static_cast<uint32_t>(m_streams.size());
}

bool ModuleVideoRenderImpl::HasIncomingStream(uint32_t streamId) const
{
    Guard guard(m_lock);
    return m_streams.count(streamId) != 0;
}

// Always refused with -1; a receiver is attached per stream through AddExternalRenderCallback
// instead.
int32_t ModuleVideoRenderImpl::SetRawFrameReceiver(VideoRenderCallback*)
{
    return -1;
}

// An unknown stream returns 0 and leaves frame as it was, so a 0 result alone does not show that a
// frame was copied.
int32_t ModuleVideoRenderImpl::GetLastRenderedFrame(uint32_t streamId, I420VideoFrame& frame) const
{
    Guard guard(m_lock);
    auto it = m_streams.find(streamId);
    if (it == m_streams.end())
        return 0;
    return it->second->GetLastRenderedFrame(frame);
}

// The stream's thread is started before the renderer. If the renderer then fails, -1 comes back
// with the stream already started; StopRender is the call that stops it.
int32_t ModuleVideoRenderImpl::StartRender(uint32_t streamId)
{
    Guard guard(m_lock);
    if (!hasRenderer(__FUNCTION__))
        return -1;
    IncomingVideoStream* incoming = stream(streamId, __FUNCTION__);
    if (!incoming)
        return -1;
    if (incoming->Start() == -1) {
        Trace(kTraceError, kTraceVideoRenderModule, m_id, "%s: Could not start stream",
              __FUNCTION__);
        return -1;
    }
    if (m_renderer->StartRender() == -1) {
        Trace(kTraceError, kTraceVideoRenderModule, m_id, "%s: Could not start renderer",
              __FUNCTION__);
        return -1;
    }
    return 0;
}

// Stops only this stream; the renderer, which every stream shares, is left running.
int32_t ModuleVideoRenderImpl::StopRender(uint32_t streamId)
{
    Guard guard(m_lock);
    if (!m_renderer) {
        Trace(kTraceError, kTraceVideoRenderModule, m_id, "%s(%d): No renderer", __FUNCTION__,
              static_cast<int>(streamId));
        return -1;
    }
    IncomingVideoStream* incoming = stream(streamId, __FUNCTION__);
    if (!incoming)
        return -1;
    return incoming->Stop();
}

// Every queue is cleared even after one fails. The result is -1 if any failed and 0 otherwise,
// including when there are no streams. The streams stay registered.
int32_t ModuleVideoRenderImpl::ResetAllStreams()
{
    Guard guard(m_lock);
    int32_t result = 0;
    for (auto& entry : m_streams) {
        if (entry.second->ClearQueue() == -1)
            result = -1;
    }
    return result;
}

// Without a renderer this answers 0, and IsFullScreen answers false, with no trace.
int ModuleVideoRenderImpl::RendererVideoType() const
{
    Guard guard(m_lock);
    return m_renderer ? m_renderer->PreferredVideoType() : 0;
}

bool ModuleVideoRenderImpl::IsFullScreen()
{
    Guard guard(m_lock);
    return m_renderer ? m_renderer->IsFullScreen() : false;
}

int32_t ModuleVideoRenderImpl::GetScreenResolution(uint32_t& width, uint32_t& height) const
{
    Guard guard(m_lock);
    // Zeroed first so the outputs read 0 when there is no renderer.
    width = 0;
    height = 0;
    if (!hasRenderer(__FUNCTION__))
        return -1;
    return m_renderer->GetScreenResolution(width, height);
}

// The renderer's per-stream rate, as opposed to the incoming rate that GetIncomingFrameRate reads
// from the stream.
uint32_t ModuleVideoRenderImpl::RenderFrameRate(uint32_t streamId)
{
    Guard guard(m_lock);
    if (!hasRenderer(__FUNCTION__))
        return 0;
    return m_renderer->RenderFrameRate(streamId);
}

int32_t ModuleVideoRenderImpl::SetStreamCropping(uint32_t streamId, float left, float top,
                                                 float right, float bottom)
{
    Guard guard(m_lock);
    if (!hasRenderer(__FUNCTION__))
        return -1;
    return m_renderer->SetStreamCropping(streamId, left, top, right, bottom);
}

// Without a renderer this returns 0 after the trace, while a missing stream returns -1; the delay
// itself is kept by the stream.
int32_t ModuleVideoRenderImpl::SetExpectedRenderDelay(uint32_t streamId, int32_t delayMs)
{
    Guard guard(m_lock);
    if (!hasRenderer(__FUNCTION__))
        return 0;
    auto it = m_streams.find(streamId);
    if (it == m_streams.end()) {
        Trace(kTraceError, kTraceVideoRenderModule, m_id, "%s(%u, %d): stream doesn't exist",
              __FUNCTION__, streamId, delayMs);
        return -1;
    }
    return it->second->SetExpectedRenderDelay(delayMs);
}

int32_t ModuleVideoRenderImpl::ConfigureRenderer(uint32_t streamId, uint32_t zOrder, float left,
                                                 float top, float right, float bottom)
{
    Guard guard(m_lock);
    if (!hasRenderer(__FUNCTION__))
        return -1;
    return m_renderer->ConfigureRenderer(streamId, zOrder, left, top, right, bottom);
}

int32_t ModuleVideoRenderImpl::SetTransparentBackground(bool enable)
{
    Guard guard(m_lock);
    if (!hasRenderer(__FUNCTION__))
        return -1;
    return m_renderer->SetTransparentBackground(enable);
}

// Always -1, whatever the renderer or the fullScreen flag.
int32_t ModuleVideoRenderImpl::EnterFullScreen()
{
    return -1;
}

int32_t ModuleVideoRenderImpl::SetBitmap(const QImage* bitmap, const uint32_t* colorKey, float left,
                                         float top, float right, float bottom)
{
    Guard guard(m_lock);
    if (!hasRenderer(__FUNCTION__))
        return -1;
    return m_renderer->SetBitmap(bitmap, colorKey, left, top, right, bottom);
}

int32_t ModuleVideoRenderImpl::SetText(uint8_t textId, const uint8_t* text, int32_t textLength,
                                       uint32_t textColor, uint32_t backgroundColor, float left,
                                       float top, float right, float bottom)
{
    Guard guard(m_lock);
    if (!hasRenderer(__FUNCTION__))
        return -1;
    return m_renderer->SetText(textId, text, textLength, textColor, backgroundColor, left, top,
                               right, bottom);
}

int32_t ModuleVideoRenderImpl::SetStartImage(uint32_t streamId, const I420VideoFrame& frame)
{
    Guard guard(m_lock);
    if (!hasRenderer(__FUNCTION__))
        return -1;
    IncomingVideoStream* incoming = stream(streamId, __FUNCTION__);
    return incoming ? incoming->SetStartImage(frame) : -1;
}

int32_t ModuleVideoRenderImpl::SetTimeoutImage(uint32_t streamId, const I420VideoFrame& frame,
                                               uint32_t timeoutMs)
{
    Guard guard(m_lock);
    if (!hasRenderer(__FUNCTION__))
        return -1;
    IncomingVideoStream* incoming = stream(streamId, __FUNCTION__);
    return incoming ? incoming->SetTimeoutImage(frame, timeoutMs) : -1;
}

// The int id is cast to the map's unsigned key, so -1 looks up 4294967295. A missing stream is
// traced but answered with 0.
int32_t ModuleVideoRenderImpl::MirrorRenderStream(int streamId, bool enable, bool aboutXAxis,
                                                  bool aboutYAxis)
{
    Guard guard(m_lock);
    if (!hasRenderer(__FUNCTION__))
        return -1;
    auto it = m_streams.find(static_cast<uint32_t>(streamId));
    if (it == m_streams.end()) {
        Trace(kTraceError, kTraceVideoRenderModule, m_id, "%s: stream doesn't exist", __FUNCTION__);
        return 0;
    }
    return it->second->SetMirroring(enable, aboutXAxis, aboutYAxis);
}

// Without a renderer this answers 0 with no trace.
int32_t ModuleVideoRenderImpl::SetKeepAspectRatio(int keep)
{
    Guard guard(m_lock);
    return m_renderer ? m_renderer->SetKeepAspectRatio(keep) : 0;
}

int32_t ModuleVideoRenderImpl::SetDisplayZoom(int x, int y, int width, int height)
{
    Guard guard(m_lock);
    if (!hasRenderer(__FUNCTION__))
        return -1;
    return m_renderer->SetDisplayZoom(x, y, width, height);
}
