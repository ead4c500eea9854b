#pragma once

#include "vokrender_export.h"

#include <cstdint>
#include <vector>

class RenderClock;

namespace webrtc {
class I420VideoFrame;
}

// The queue of one incoming stream: frames waiting for their render time, in arrival
// order, and a pool of emptied frames whose buffers are reused. Not locked: the stream
// guards it with its buffer lock.
class VOKRENDER_AUTOTEST_EXPORT VideoRenderFrames
{
public:
    static constexpr int kMaxFrames = 300;
    static constexpr int64_t kOldFrameMs = 2000;
    static constexpr int64_t kFutureFrameMs = 10000;
    static constexpr uint32_t kDefaultRenderDelayMs = 10;
    static constexpr uint32_t kMinRenderDelayMs = 10;
    static constexpr uint32_t kMaxRenderDelayMs = 500;
    static constexpr uint32_t kEmptyQueueWaitMs = 80;

    explicit VideoRenderFrames(const RenderClock& clock);
    ~VideoRenderFrames();
    VideoRenderFrames(const VideoRenderFrames&) = delete;
    VideoRenderFrames& operator=(const VideoRenderFrames&) = delete;

    // Takes the frame's pixels by swapping them with a pooled frame's buffers; returns
    // the number of queued frames, or -1 when the frame is refused.
    int AddFrame(webrtc::I420VideoFrame& newFrame);
    // The newest due frame, owned by the caller until given back with RecycleFrame;
    // older due frames go straight back to the pool. Null when none is due.
    webrtc::I420VideoFrame* TakeDueFrame();
    void RecycleFrame(webrtc::I420VideoFrame* frame);
    // Deletes every queued and pooled frame.
    int DropAllFrames();
    uint32_t MsUntilNextDue() const;
    int SetRenderDelay(uint32_t renderDelayMs);

    int QueuedCount() const { return static_cast<int>(m_incoming.size()); }
    int PooledCount() const { return static_cast<int>(m_pool.size()); }

private:
    const RenderClock& m_clock;
    std::vector<webrtc::I420VideoFrame*> m_incoming;
    std::vector<webrtc::I420VideoFrame*> m_pool;
    uint32_t m_renderDelayMs = kDefaultRenderDelayMs;
};
