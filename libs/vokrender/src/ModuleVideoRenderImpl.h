/*
 * Declares the render module that owns an optional platform renderer and one incoming stream per
 * stream id, and answers the VideoRenderModule interface by routing each call to one of the two
 * under a single lock.
 */
#pragma once

#include "vokrender_export.h"
#include "CriticalSectionLock.h"
#include "VideoRenderModule.h"

#include <map>
#include <memory>

class IncomingVideoStream;
class PlatformVideoRenderer;

class VOKRENDER_AUTOTEST_EXPORT ModuleVideoRenderImpl : public VideoRenderModule
{
public:
    // A null renderer makes most calls fail with a trace. The clock is held by reference and must
    // outlive the module and every stream it makes.
    ModuleVideoRenderImpl(int32_t id, RenderSurface* window, bool fullScreen,
                          std::unique_ptr<PlatformVideoRenderer> renderer,
                          const RenderClock& clock);
    ~ModuleVideoRenderImpl() override;
    ModuleVideoRenderImpl(const ModuleVideoRenderImpl&) = delete;
    ModuleVideoRenderImpl& operator=(const ModuleVideoRenderImpl&) = delete;

    int32_t SetModuleId(int32_t id) override;
    int64_t ProcessIntervalMs() override;
    int32_t ProcessTick() override;
    RenderSurface* WindowHandle() override;
    int32_t ChangeWindow(RenderSurface* window) override;
    VideoRenderCallback* AddIncomingRenderStream(uint32_t streamId, uint32_t zOrder, float left,
                                                 float top, float right, float bottom) override;
    int32_t DeleteIncomingRenderStream(uint32_t streamId) override;
    int32_t AddExternalRenderCallback(uint32_t streamId,
                                      VideoRenderCallback* renderObject) override;
    int32_t GetIncomingRenderStreamProperties(uint32_t streamId, uint32_t& zOrder, float& left,
                                              float& top, float& right,
                                              float& bottom) const override;
    uint32_t GetIncomingFrameRate(uint32_t streamId) override;
    uint32_t IncomingStreamCount() const override;
    bool HasIncomingStream(uint32_t streamId) const override;
    int32_t SetRawFrameReceiver(VideoRenderCallback* receiver) override;
    int32_t GetLastRenderedFrame(uint32_t streamId, webrtc::I420VideoFrame& frame) const override;
    int32_t StartRender(uint32_t streamId) override;
    int32_t StopRender(uint32_t streamId) override;
    int32_t ResetAllStreams() override;
    int RendererVideoType() const override;
    bool IsFullScreen() override;
    int32_t GetScreenResolution(uint32_t& width, uint32_t& height) const override;
    uint32_t RenderFrameRate(uint32_t streamId) override;
    int32_t SetStreamCropping(uint32_t streamId, float left, float top, float right,
                              float bottom) override;
    int32_t SetExpectedRenderDelay(uint32_t streamId, int32_t delayMs) override;
    int32_t ConfigureRenderer(uint32_t streamId, uint32_t zOrder, float left, float top,
                              float right, float bottom) override;
    int32_t SetTransparentBackground(bool enable) override;
    int32_t EnterFullScreen() override;
    int32_t SetBitmap(const QImage* bitmap, const uint32_t* colorKey, float left, float top,
                      float right, float bottom) override;
    int32_t SetText(uint8_t textId, const uint8_t* text, int32_t textLength, uint32_t textColor,
                    uint32_t backgroundColor, float left, float top, float right,
                    float bottom) override;
    int32_t SetStartImage(uint32_t streamId, const webrtc::I420VideoFrame& frame) override;
    int32_t SetTimeoutImage(uint32_t streamId, const webrtc::I420VideoFrame& frame,
                            uint32_t timeoutMs) override;
    int32_t MirrorRenderStream(int streamId, bool enable, bool aboutXAxis,
                               bool aboutYAxis) override;
    int32_t SetKeepAspectRatio(int keep) override;
    int32_t SetDisplayZoom(int x, int y, int width, int height) override;

private:
    // False, with the "No renderer" trace, when the module has no renderer.
    bool hasRenderer(const char* function) const;
    // The stream, or null with the "stream doesn't exist" trace.
    IncomingVideoStream* stream(uint32_t streamId, const char* function) const;

    // Given to the renderer and to each stream as it is made; SetModuleId changes it for later
    // streams only.
    int32_t m_id;
    // Taken by every public method except the ones with a fixed answer, and it guards all the
    // members below.
    mutable CriticalSectionLock m_lock;
    // The window given at construction; ChangeWindow does not update it.
    RenderSurface* m_window;
    bool m_fullScreen;
    // May be null for the module's whole life; reset only in the destructor, after the streams.
    std::unique_ptr<PlatformVideoRenderer> m_renderer;
    // Passed by reference to every stream.
    const RenderClock& m_clock;
    // Each entry is non-null and has a channel with the same id in the renderer;
    // AddIncomingRenderStream and DeleteIncomingRenderStream make and remove both together. Ids
    // are kept in ascending order, which is the order ResetAllStreams visits them.
    std::map<uint32_t, std::unique_ptr<IncomingVideoStream>> m_streams;
};
