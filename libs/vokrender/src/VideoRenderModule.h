/*
 * Declares the abstract interface of a video render module and the factory that makes one. The
 * widget in this library uses it in a fixed order: create the module for its surface, call
 * SetKeepAspectRatio, add one incoming stream and keep the returned callback, call StartRender
 * before each picture it feeds through that callback, and on teardown call StopRender and
 * DeleteIncomingRenderStream before deleting the module. Every per-stream call is keyed by the
 * uint32_t id the stream was added with.
 */
#pragma once

#include "vokrender_export.h"

#include <cstdint>

// Only pointers and references to these types appear here, so forward declarations suffice and
// users include the full headers themselves.
class QImage;
class RenderClock;
class RenderSurface;
class VideoRenderCallback;

namespace webrtc {
class I420VideoFrame;
}

// The factory takes a plain int rather than this enum, so these values are compared as integers
// and need not be contiguous.
enum VideoRenderType {
    kRenderExternal = 0,
    kRenderWindows = 1,
    kRenderDefault = 7,
};

// One surface bound to one platform renderer, with any number of incoming streams.
// Every operation is safe from any thread.
class VideoRenderModule
{
public:
    virtual int32_t SetModuleId(int32_t id) = 0;
    virtual int64_t ProcessIntervalMs() = 0;
    virtual int32_t ProcessTick() = 0;
    // Virtual, so deleting a module through this interface, as a unique_ptr of it does, runs the
    // platform module's destructor.
    virtual ~VideoRenderModule() = default;

    virtual RenderSurface* WindowHandle() = 0;
    virtual int32_t ChangeWindow(RenderSurface* window) = 0;

    // The stream's frame entry, owned by the module; null on failure.
    virtual VideoRenderCallback* AddIncomingRenderStream(uint32_t streamId, uint32_t zOrder,
                                                         float left, float top, float right,
                                                         float bottom) = 0;
    // The widget clears its own pointer to the stream's callback and stops the stream before
    // calling this.
    virtual int32_t DeleteIncomingRenderStream(uint32_t streamId) = 0;
    virtual int32_t AddExternalRenderCallback(uint32_t streamId,
                                              VideoRenderCallback* renderObject) = 0;
    virtual int32_t GetIncomingRenderStreamProperties(uint32_t streamId, uint32_t& zOrder,
                                                      float& left, float& top, float& right,
                                                      float& bottom) const = 0;
    virtual uint32_t GetIncomingFrameRate(uint32_t streamId) = 0;
    virtual uint32_t IncomingStreamCount() const = 0;
    virtual bool HasIncomingStream(uint32_t streamId) const = 0;
    virtual int32_t SetRawFrameReceiver(VideoRenderCallback* receiver) = 0;
    virtual int32_t GetLastRenderedFrame(uint32_t streamId,
                                         webrtc::I420VideoFrame& frame) const = 0;

    // The widget calls this before every picture it queues, not once per stream, and again when
    // resuming after StopRender.
    virtual int32_t StartRender(uint32_t streamId) = 0;
    virtual int32_t StopRender(uint32_t streamId) = 0;
    virtual int32_t ResetAllStreams() = 0;

    virtual int RendererVideoType() const = 0;
    virtual bool IsFullScreen() = 0;
    virtual int32_t GetScreenResolution(uint32_t& width, uint32_t& height) const = 0;
    virtual uint32_t RenderFrameRate(uint32_t streamId) = 0;
    virtual int32_t SetStreamCropping(uint32_t streamId, float left, float top, float right,
                                      float bottom) = 0;
    virtual int32_t SetExpectedRenderDelay(uint32_t streamId, int32_t delayMs) = 0;
    virtual int32_t ConfigureRenderer(uint32_t streamId, uint32_t zOrder, float left, float top,
                                      float right, float bottom) = 0;
    virtual int32_t SetTransparentBackground(bool enable) = 0;
    virtual int32_t EnterFullScreen() = 0;
    virtual int32_t SetBitmap(const QImage* bitmap, const uint32_t* colorKey, float left, float top,
                              float right, float bottom) = 0;
    virtual int32_t SetText(uint8_t textId, const uint8_t* text, int32_t textLength,
                            uint32_t textColor, uint32_t backgroundColor, float left, float top,
                            float right, float bottom) = 0;
    virtual int32_t SetStartImage(uint32_t streamId, const webrtc::I420VideoFrame& frame) = 0;
    virtual int32_t SetTimeoutImage(uint32_t streamId, const webrtc::I420VideoFrame& frame,
                                    uint32_t timeoutMs) = 0;
    virtual int32_t MirrorRenderStream(int streamId, bool enable, bool aboutXAxis,
                                       bool aboutYAxis) = 0;
    // The widget passes 1 straight after creating the module, before adding its stream.
    virtual int32_t SetKeepAspectRatio(int keep) = 0;
    virtual int32_t SetDisplayZoom(int x, int y, int width, int height) = 0;
};

// A new module drawing into window. The renderer type 0 makes a renderer that draws
// nothing, 1 and 7 the platform's window renderer; other types no renderer. The clock
// defaults to the system tick clock.
VOKRENDER_AUTOTEST_EXPORT VideoRenderModule* CreateVideoRenderModule(
    int32_t id, RenderSurface* window, bool fullScreen, int renderType = kRenderDefault,
    const RenderClock* clock = nullptr);
