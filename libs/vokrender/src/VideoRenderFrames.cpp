/*
 * Queues one stream's decoded frames until their render time and recycles their buffers. AddFrame
 * rejects frames that are too late or too early. It takes a pooled frame, or allocates one up to a
 * cap, sizes it like the incoming frame and swaps buffers with it, so the queue holds the pixels
 * and the caller holds empty buffers. TakeDueFrame removes every frame due by now plus the render
 * delay and returns the newest, putting the older ones back in the pool. MsUntilNextDue tells how
 * long until the front frame is due. DropAllFrames frees both lists.
 */
#include "VideoRenderFrames.h"

#include "I420VideoFrame.h"
#include "RenderClock.h"
#include "Trace.h"

#include <cstddef>
#include <new>

using webrtc::I420VideoFrame;

VideoRenderFrames::VideoRenderFrames(const RenderClock& clock)
    : m_clock(clock)
{
    // Both lists hold at most kMaxFrames + 1 frames; reserving now keeps the per-frame
    // path free of allocations.
    m_incoming.reserve(kMaxFrames + 2);
    m_pool.reserve(kMaxFrames + 2);
}

VideoRenderFrames::~VideoRenderFrames()
{
    DropAllFrames();
}

int VideoRenderFrames::AddFrame(I420VideoFrame& newFrame)
{
    const int64_t now = m_clock.NowMs();
    // Lateness is checked only while something is queued, so the first frame after an empty queue
    // is accepted however late it is.
    if (!m_incoming.empty() && newFrame.RenderTimeMs() + kOldFrameMs < now) {
        Trace(kTraceWarning, kTraceVideoRenderModule, -1, "%s: too old frame, timestamp=%u.",
              __FUNCTION__, newFrame.Timestamp());
        return -1;
    }
    if (newFrame.RenderTimeMs() > now + kFutureFrameMs) {
        Trace(kTraceWarning, kTraceVideoRenderModule, -1,
              "%s: frame too long into the future, timestamp=%u.", __FUNCTION__,
              newFrame.Timestamp());
        return -1;
    }

    I420VideoFrame* frame = nullptr;
    if (!m_pool.empty()) {
        frame = m_pool.front();
        m_pool.erase(m_pool.begin());
    } else {
        // This runs only with an empty pool, so total is the queue length. Allocation stops once
        // more than kMaxFrames are queued, so at most kMaxFrames + 1 frames are ever created.
        const int total = static_cast<int>(m_incoming.size() + m_pool.size());
        if (total > kMaxFrames) {
            Trace(kTraceWarning, kTraceVideoRenderModule, -1,
                  "%s: too many frames, timestamp=%u, limit=%d", __FUNCTION__, newFrame.Timestamp(),
                  kMaxFrames);
            return -1;
        }
        Trace(kTraceMemory, kTraceVideoRenderModule, -1, "%s: allocating buffer %d", __FUNCTION__,
              total);
        frame = new (std::nothrow) I420VideoFrame;
        if (!frame) {
            Trace(kTraceWarning, kTraceVideoRenderModule, -1, "%s: could not create new frame for",
                  __FUNCTION__);
            return -1;
        }
    }

    // The new frame copies the producer's sizes and strides, so the swap below hands the producer
    // buffers laid out like its own. On failure the frame goes back to the pool rather than being
    // lost.
    if (frame->CreateEmpty(
            newFrame.Width(), newFrame.Height(), newFrame.PlaneStride(webrtc::kYPlane),
            newFrame.PlaneStride(webrtc::kUPlane), newFrame.PlaneStride(webrtc::kVPlane))
        < 0) {
        Trace(kTraceWarning, kTraceVideoRenderModule, -1, "%s: could not create new frame for",
              __FUNCTION__);
        RecycleFrame(frame);
        return -1;
    }
    // The queue keeps the producer's pixels; the producer's frame gets the pooled buffers.
    frame->Swap(newFrame);
    m_incoming.push_back(frame);
    // On success the result is the queue length, which is always at least 1.
    return static_cast<int>(m_incoming.size());
}

I420VideoFrame* VideoRenderFrames::TakeDueFrame()
{
    // Frames are taken in queue order and the loop stops at the first one not yet due. With a
    // delay of 10, time 1000, and frames at 995, 1005 and 1020, the due limit is 1010. Frame 995
    // is recycled, 1005 is returned, and 1020 stays queued.
    const int64_t due = m_clock.NowMs() + m_renderDelayMs;
    I420VideoFrame* newest = nullptr;
    size_t taken = 0;
    while (taken < m_incoming.size() && m_incoming[taken]->RenderTimeMs() <= due) {
        if (newest)
            RecycleFrame(newest);
        newest = m_incoming[taken];
        ++taken;
    }
    m_incoming.erase(m_incoming.begin(), m_incoming.begin() + static_cast<long>(taken));
    // The returned frame is in neither list afterwards, and null means nothing was due.
    return newest;
}

// Sizes and times are cleared so a pooled frame carries nothing of its last use.
void VideoRenderFrames::RecycleFrame(I420VideoFrame* frame)
{
    frame->ClearSizes();
    frame->SetTimestamp(0);
    frame->SetRenderTimeMs(0);
    m_pool.push_back(frame);
}

// Only frames still in the two lists are deleted; a frame returned by TakeDueFrame is not among
// them.
int VideoRenderFrames::DropAllFrames()
{
    for (I420VideoFrame* frame : m_incoming)
        delete frame;
    for (I420VideoFrame* frame : m_pool)
        delete frame;
    m_incoming.clear();
    m_pool.clear();
    return 0;
}

// For example, a front frame at 1050 with a delay of 10 at time 1000 gives 40 ms. An overdue frame
// gives 0, and an empty queue gives the fixed idle wait.
uint32_t VideoRenderFrames::MsUntilNextDue() const
{
    if (m_incoming.empty())
        return kEmptyQueueWaitMs;
    const int64_t wait = m_incoming.front()->RenderTimeMs() - m_renderDelayMs - m_clock.NowMs();
    return wait < 0 ? 0 : static_cast<uint32_t>(wait);
}

// Values outside the allowed range are rejected, and the previous delay is kept.
int VideoRenderFrames::SetRenderDelay(uint32_t renderDelayMs)
{
    if (renderDelayMs < kMinRenderDelayMs || renderDelayMs > kMaxRenderDelayMs) {
        Trace(kTraceWarning, kTraceVideoRenderModule, -1, "%s(%d): Invalid argument.", __FUNCTION__,
              static_cast<int>(renderDelayMs));
        return -1;
    }
    m_renderDelayMs = renderDelayMs;
    return 0;
}
