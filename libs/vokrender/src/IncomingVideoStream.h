#pragma once

#include "vokrender_export.h"
#include "CriticalSectionLock.h"
#include "I420VideoFrame.h"
#include "TimerEvent.h"
#include "VideoRenderCallback.h"
#include "VideoRenderFrames.h"

#include <memory>

class RenderClock;
class RenderThread;

// One incoming video stream: producers hand it frames (its RenderFrame is the stream's
// frame entry), it queues them until their render time, and its own thread delivers due
// frames to the renderer's channel or to an external receiver.
class VOKRENDER_AUTOTEST_EXPORT IncomingVideoStream : public VideoRenderCallback
{
public:
    static constexpr uint32_t kDeliverWaitMs = 80;

    IncomingVideoStream(int32_t moduleId, uint32_t streamId, const RenderClock& clock);
    ~IncomingVideoStream() override;
    IncomingVideoStream(const IncomingVideoStream&) = delete;
    IncomingVideoStream& operator=(const IncomingVideoStream&) = delete;

    // Queues the frame by taking its buffers; 0 even when the queue refuses it.
    int32_t RenderFrame(uint32_t streamId, webrtc::I420VideoFrame& frame) override;

    int32_t SetRenderCallback(VideoRenderCallback* renderCallback);
    int32_t SetExternalCallback(VideoRenderCallback* externalCallback);
    int32_t SetStartImage(const webrtc::I420VideoFrame& image);
    int32_t SetTimeoutImage(const webrtc::I420VideoFrame& image, uint32_t timeoutMs);
    int32_t SetMirroring(bool enable, bool aboutXAxis, bool aboutYAxis);
    int32_t SetExpectedRenderDelay(int32_t delayMs);

    int32_t Start();
    int32_t Stop();
    bool IsRunning() const;
    // True when Stop could not end the thread in time; the stream keeps the thread and
    // waits for it when it is destroyed.
    bool HasLeakedThread() const;

    int32_t ClearQueue();
    int32_t GetLastRenderedFrame(webrtc::I420VideoFrame& frame) const;
    uint32_t FrameRate() const;
    uint32_t StreamId() const { return m_streamId; }

private:
    static bool ThreadFunction(void* object);
    bool ThreadProcess();
    void mirrorLocked(webrtc::I420VideoFrame& frame);
    void countFrameLocked();

    const int32_t m_moduleId;
    const uint32_t m_streamId;
    const RenderClock& m_clock;

    mutable CriticalSectionLock m_streamLock;
    mutable CriticalSectionLock m_threadLock;
    mutable CriticalSectionLock m_bufferLock;

    std::unique_ptr<RenderThread> m_thread;
    std::unique_ptr<RenderThread> m_leakedThread;
    TimerEvent m_deliverEvent;
    bool m_running = false;

    VideoRenderCallback* m_externalCallback = nullptr;
    VideoRenderCallback* m_renderCallback = nullptr;
    VideoRenderFrames m_frames;

    uint32_t m_frameRate = 0;
    uint32_t m_frameCount = 0;
    int64_t m_lastRateTimeMs = 0;

    webrtc::I420VideoFrame m_lastRenderedFrame;
    webrtc::I420VideoFrame m_tempFrame;
    webrtc::I420VideoFrame m_startImage;
    webrtc::I420VideoFrame m_timeoutImage;
    webrtc::I420VideoFrame m_mirrorFrame;
    uint32_t m_timeoutMs = 0;

    bool m_mirrorEnabled = false;
    bool m_mirrorXAxis = false;
    bool m_mirrorYAxis = false;
};
