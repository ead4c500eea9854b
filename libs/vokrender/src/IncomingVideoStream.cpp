/*
 * Buffers one incoming stream's frames and delivers each on a dedicated thread when its render
 * time comes. RenderFrame, on the caller's thread, mirrors the frame if asked, updates the frame
 * rate and queues the frame in m_frames. The delivery thread wakes on m_deliverEvent's signal or
 * timer, takes the due frame, hands it to a callback and keeps it as the last rendered frame; with
 * nothing due it may show a start or timeout image. m_streamLock guards settings, m_threadLock a
 * delivery pass and m_bufferLock the queue; nested, they are taken in that order.
 */
#include "IncomingVideoStream.h"

#include "RenderClock.h"
#include "RenderThread.h"
#include "Trace.h"
#include "VideoFrameHelpers.h"

#include <algorithm>
#include <initializer_list>
#include <mutex>

using webrtc::I420VideoFrame;

namespace {
// The delivery thread's first wake comes this long after Start.
constexpr uint32_t kFirstDeliverMs = 10;
constexpr int64_t kFrameRateWindowMs = 1000;
}

IncomingVideoStream::IncomingVideoStream(int32_t moduleId, uint32_t streamId,
                                         const RenderClock& clock)
    : m_moduleId(moduleId)
    , m_streamId(streamId)
    , m_clock(clock)
    , m_frames(clock)
{
    Trace(kTraceMemory, kTraceVideoRenderModule, m_moduleId, "%s: for stream %u", __FUNCTION__,
          m_streamId);
}

IncomingVideoStream::~IncomingVideoStream()
{
    Stop();
    // A thread that did not end in time still reads the deliver event and the thread
    // lock; wait for it before they go.
    m_leakedThread.reset();
}

int32_t IncomingVideoStream::RenderFrame(uint32_t, I420VideoFrame& frame)
{
    std::lock_guard<CriticalSectionLock> stream(m_streamLock);
    if (!m_running) {
        Trace(kTraceStream, kTraceVideoRenderModule, m_moduleId, "%s: Not running", __FUNCTION__);
        return -1;
    }
    if (m_mirrorEnabled)
        mirrorLocked(frame);
    countFrameLocked();

    std::lock_guard<CriticalSectionLock> buffer(m_bufferLock);
    // A result of 1 wakes the delivery thread at once; otherwise the thread runs on its armed
    // timer.
    if (m_frames.AddFrame(frame) == 1)
        m_deliverEvent.Signal();
    return 0;
}

void IncomingVideoStream::mirrorLocked(I420VideoFrame& frame)
{
    const int halfWidth = (frame.Width() + 1) / 2;
    // The X axis flips top to bottom and the Y axis left to right; with both set, the second flip
    // reads the result of the first.
    for (bool upDown : {true, false}) {
        if (!(upDown ? m_mirrorXAxis : m_mirrorYAxis))
            continue;
        if (m_mirrorFrame.CreateEmpty(frame.Width(), frame.Height(), frame.Width(), halfWidth,
                                      halfWidth)
            < 0)
            return;
        const int result = upDown ? webrtc::MirrorFrameUpDown(frame, m_mirrorFrame)
                                  : webrtc::MirrorFrameLeftRight(frame, m_mirrorFrame);
        if (result == 0) {
            // Timestamps and scale mode are set on the mirror so they survive the swap; the
            // caller's old buffers stay in m_mirrorFrame for the next frame.
            m_mirrorFrame.SetTimestamp(frame.Timestamp());
            m_mirrorFrame.SetNtpTimeMs(frame.NtpTimeMs());
            m_mirrorFrame.SetRenderTimeMs(frame.RenderTimeMs());
            m_mirrorFrame.scaleMode = frame.scaleMode;
            frame.Swap(m_mirrorFrame);
        }
    }
}

void IncomingVideoStream::countFrameLocked()
{
    const int64_t now = m_clock.NowMs();
    ++m_frameCount;
    const int64_t elapsed = now - m_lastRateTimeMs;
    if (elapsed >= kFrameRateWindowMs) {
        // 31 frames over 1033 ms gives 1000*31/1033 = 30 frames per second.
        m_frameRate = static_cast<uint32_t>(1000 * m_frameCount / elapsed);
        m_frameCount = 0;
        m_lastRateTimeMs = now;
    }
}

int32_t IncomingVideoStream::SetRenderCallback(VideoRenderCallback* renderCallback)
{
    std::lock_guard<CriticalSectionLock> stream(m_streamLock);
    // Both locks are held, so the callback cannot change during a delivery pass or a RenderFrame
    // call.
    std::lock_guard<CriticalSectionLock> thread(m_threadLock);
    m_renderCallback = renderCallback;
    return 0;
}

int32_t IncomingVideoStream::SetExternalCallback(VideoRenderCallback* externalCallback)
{
    std::lock_guard<CriticalSectionLock> stream(m_streamLock);
    std::lock_guard<CriticalSectionLock> thread(m_threadLock);
    m_externalCallback = externalCallback;
    // The rate counters restart with a new external receiver.
    m_frameRate = 0;
    m_frameCount = 0;
    m_lastRateTimeMs = 0;
    return 0;
}

int32_t IncomingVideoStream::SetStartImage(const I420VideoFrame& image)
{
    // Taken under the thread lock because the delivery pass reads these images.
    std::lock_guard<CriticalSectionLock> thread(m_threadLock);
    return m_startImage.CopyFrom(image);
}

int32_t IncomingVideoStream::SetTimeoutImage(const I420VideoFrame& image, uint32_t timeoutMs)
{
    std::lock_guard<CriticalSectionLock> thread(m_threadLock);
    m_timeoutMs = timeoutMs;
    return m_timeoutImage.CopyFrom(image);
}

int32_t IncomingVideoStream::SetMirroring(bool enable, bool aboutXAxis, bool aboutYAxis)
{
    std::lock_guard<CriticalSectionLock> stream(m_streamLock);
    m_mirrorEnabled = enable;
    m_mirrorXAxis = aboutXAxis;
    m_mirrorYAxis = aboutYAxis;
    return 0;
}

int32_t IncomingVideoStream::SetExpectedRenderDelay(int32_t delayMs)
{
    std::lock_guard<CriticalSectionLock> stream(m_streamLock);
    // The delay is set only while stopped; a negative delay counts as zero.
    if (m_running) {
        Trace(kTraceError, kTraceVideoRenderModule, m_moduleId, "%s(%d) Not allowed while running",
              __FUNCTION__, delayMs);
        return -1;
    }
    std::lock_guard<CriticalSectionLock> buffer(m_bufferLock);
    return m_frames.SetRenderDelay(delayMs < 0 ? 0u : static_cast<uint32_t>(delayMs));
}

int32_t IncomingVideoStream::Start()
{
    std::lock_guard<CriticalSectionLock> stream(m_streamLock);
    if (m_running) {
        Trace(kTraceWarning, kTraceVideoRenderModule, m_moduleId, "%s: Already running",
              __FUNCTION__);
        return 0;
    }
    {
        std::lock_guard<CriticalSectionLock> thread(m_threadLock);
        // Created under the thread lock because a non-null m_thread is what tells each delivery
        // pass to continue.
        m_thread = std::make_unique<RenderThread>(&IncomingVideoStream::ThreadFunction, this,
                                                  RenderThread::kRealtimePriority,
                                                  "IncomingVideoStreamThread");
        unsigned long threadId = 0;
        if (!m_thread->Start(threadId)) {
            m_thread.reset();
            Trace(kTraceError, kTraceVideoRenderModule, m_moduleId,
                  "%s: Could not start send thread", __FUNCTION__);
            return -1;
        }
    }
    // Armed only once the thread runs, so a failed start leaves no timer set.
    m_deliverEvent.ArmTimer(false, kFirstDeliverMs);
    m_running = true;
    return 0;
}

int32_t IncomingVideoStream::Stop()
{
    std::lock_guard<CriticalSectionLock> stream(m_streamLock);
    if (!m_running) {
        Trace(kTraceWarning, kTraceVideoRenderModule, m_moduleId, "%s: Not running", __FUNCTION__);
        return 0;
    }
    std::unique_ptr<RenderThread> thread;
    {
        // Taking the thread away under the thread lock waits for a delivery in
        // progress; after it no pass touches the stream's frames or callbacks.
        std::lock_guard<CriticalSectionLock> threadGuard(m_threadLock);
        thread = std::move(m_thread);
    }
    // The timer is disarmed and the event signalled so a thread waiting in ThreadProcess wakes
    // now, sees m_thread gone and returns false.
    thread->RequestEnd();
    m_deliverEvent.DisarmTimer();
    m_deliverEvent.Signal();
    if (!thread->Stop()) {
        Trace(kTraceError, kTraceVideoRenderModule, m_moduleId,
              "%s: Not able to stop thread, leaking", __FUNCTION__);
        // A thread that would not stop is kept alive here rather than destroyed while it may still
        // run.
        m_leakedThread = std::move(thread);
    }
    m_running = false;
    return 0;
}

bool IncomingVideoStream::IsRunning() const
{
    std::lock_guard<CriticalSectionLock> stream(m_streamLock);
    return m_running;
}

bool IncomingVideoStream::HasLeakedThread() const
{
    std::lock_guard<CriticalSectionLock> stream(m_streamLock);
    return m_leakedThread != nullptr;
}

int32_t IncomingVideoStream::ClearQueue()
{
    std::lock_guard<CriticalSectionLock> buffer(m_bufferLock);
    return m_frames.DropAllFrames();
}

int32_t IncomingVideoStream::GetLastRenderedFrame(I420VideoFrame& frame) const
{
    std::lock_guard<CriticalSectionLock> buffer(m_bufferLock);
    return frame.CopyFrom(m_lastRenderedFrame);
}

uint32_t IncomingVideoStream::FrameRate() const
{
    std::lock_guard<CriticalSectionLock> stream(m_streamLock);
    return m_frameRate;
}

bool IncomingVideoStream::ThreadFunction(void* object)
{
    return static_cast<IncomingVideoStream*>(object)->ThreadProcess();
}

bool IncomingVideoStream::ThreadProcess()
{
    // An error from the wait ends only this pass; returning true lets the thread run again.
    if (m_deliverEvent.WaitSignal(kDeliverWaitMs) == TimerEvent::kError)
        return true;

    std::lock_guard<CriticalSectionLock> thread(m_threadLock);
    if (!m_thread)
        return false;

    I420VideoFrame* frame = nullptr;
    uint32_t wait = 0;
    {
        std::lock_guard<CriticalSectionLock> buffer(m_bufferLock);
        frame = m_frames.TakeDueFrame();
        wait = m_frames.MsUntilNextDue();
    }
    // Rearmed for the next due frame, but never longer than kDeliverWaitMs.
    m_deliverEvent.ArmTimer(false, std::min(wait, kDeliverWaitMs));

    if (frame) {
        VideoRenderCallback* receiver = m_externalCallback ? m_externalCallback : m_renderCallback;
        if (receiver)
            receiver->RenderFrame(m_streamId, *frame);
        // Kept under the thread lock: once Stop has taken the thread away, no pass
        // reads the stream's frames any more.
        std::lock_guard<CriticalSectionLock> buffer(m_bufferLock);
        // The delivered frame becomes the last rendered one, and the buffers of the former last
        // frame go back to the queue for reuse.
        m_lastRenderedFrame.Swap(*frame);
        m_frames.RecycleFrame(frame);
        return true;
    }

    // With no due frame, only the render callback gets a fill image, never the external one.
    if (m_renderCallback) {
        // While the last rendered frame has render time 0, as before any delivery, the start image
        // is shown at each wake.
        if (m_lastRenderedFrame.RenderTimeMs() == 0 && !m_startImage.IsEmpty()) {
            // Copied into m_tempFrame because RenderFrame takes a mutable frame; the stored image
            // stays untouched.
            if (m_tempFrame.CopyFrom(m_startImage) == 0)
                m_renderCallback->RenderFrame(m_streamId, m_tempFrame);
        } else if (!m_timeoutImage.IsEmpty()
                   && m_lastRenderedFrame.RenderTimeMs() + m_timeoutMs < m_clock.NowMs()) {
            // With a last render time of 5000 ms and a timeout of 2000 ms, the timeout image is
            // shown at each wake once the clock passes 7000 ms.
            if (m_tempFrame.CopyFrom(m_timeoutImage) == 0)
                m_renderCallback->RenderFrame(m_streamId, m_tempFrame);
        }
    }
    return true;
}
