/*
 * Qt Test cases that drive IncomingVideoStream with a FakeRenderClock or the system TickClock and
 * hand rendered frames to a FrameRecorder. Frames go in through RenderFrame and come out through
 * the render callback or GetLastRenderedFrame. Those results appear asynchronously, so the tests
 * wait with QTRY_ macros or qWaitFor instead of reading them at once. The cases cover refusal
 * while stopped, choosing the newest due frame, reading back the last frame, render delay,
 * mirroring, the start image, frame rate, allocation in a steady stream, and a producer thread
 * that runs while the stream starts and stops.
 */
#include "AlignedAllocator.h"
#include "FakeRenderClock.h"
#include "FrameRecorder.h"
#include "I420VideoFrame.h"
#include "IncomingVideoStream.h"
#include "TestFrames.h"
#include "TickClock.h"

#include <QtTest>

#include <atomic>
#include <thread>

using webrtc::I420VideoFrame;

class tst_IncomingVideoStream : public QObject
{
    Q_OBJECT

private slots:
    void stoppedStreamRefusesFrames();
    void newestOfSeveralDueFramesIsRendered();
    void lastRenderedFrameIsKept();
    void renderDelayOnlyWhileStopped();
    void mirroringTurnsFrame();
    void startImageShownBeforeFirstFrame();
    void frameRateCountsIncomingFrames();
    void steadyStreamAllocatesNothing();
    void producerThreadWhileStartingAndStopping();
};

void tst_IncomingVideoStream::stoppedStreamRefusesFrames()
{
    FrameRecorder recorder;
    FakeRenderClock clock;
    IncomingVideoStream stream(1, 1, clock);
    stream.SetRenderCallback(&recorder);
    I420VideoFrame frame;
    QCOMPARE(fillFrame(frame, 4, 4, 1, 2, 3), 0);
    // A stream that was never started returns -1 for a frame, and Stop on it still returns 0.
    QCOMPARE(stream.RenderFrame(1, frame), -1);
    QCOMPARE(stream.Stop(), 0); // "Not running" is not an error
    QCOMPARE(stream.Start(), 0);
    QCOMPARE(stream.Start(), 0); // already running
    QVERIFY(stream.IsRunning());
    QCOMPARE(stream.RenderFrame(1, frame), 0);
    // Polls because the recorder is fed asynchronously, after RenderFrame has already returned.
    QTRY_COMPARE(recorder.count(), 1);
    QCOMPARE(stream.Stop(), 0);
    QVERIFY(!stream.IsRunning());
    // After Stop, the stream reports that it left no thread behind.
    QVERIFY(!stream.HasLeakedThread());
}

void tst_IncomingVideoStream::newestOfSeveralDueFramesIsRendered()
{
    FrameRecorder recorder;
    FakeRenderClock clock;
    IncomingVideoStream stream(1, 7, clock);
    stream.SetRenderCallback(&recorder);
    QCOMPARE(stream.Start(), 0);
    I420VideoFrame frame;
    for (uint32_t i = 1; i <= 3; ++i) {
        QCOMPARE(fillFrame(frame, 4, 4, 1, 2, 3), 0);
        frame.SetTimestamp(i);
        // The render times are now+1000, now+2000 and now+3000 ms, so advancing the clock by 5000
        // makes all three due at once.
        frame.SetRenderTimeMs(clock.NowMs() + 1000 * i);
        QCOMPARE(stream.RenderFrame(7, frame), 0);
    }
    clock.advance(5000);
    QTRY_COMPARE(recorder.count(), 1);
    // Only timestamp 3 is delivered first, so frames 1 and 2 were passed over.
    QCOMPARE(recorder.timestamps().front(), uint32_t(3));
    // A later frame comes next: the overtaken ones were pooled, never shown.
    QCOMPARE(fillFrame(frame, 4, 4, 1, 2, 3), 0);
    frame.SetTimestamp(4);
    // A render time of now makes frame 4 due immediately.
    frame.SetRenderTimeMs(clock.NowMs());
    QCOMPARE(stream.RenderFrame(7, frame), 0);
    QTRY_COMPARE(recorder.count(), 2);
    QCOMPARE(recorder.timestamps(), (QVector<uint32_t>{3, 4}));
}

void tst_IncomingVideoStream::lastRenderedFrameIsKept()
{
    FrameRecorder recorder;
    FakeRenderClock clock;
    IncomingVideoStream stream(1, 1, clock);
    stream.SetRenderCallback(&recorder);
    QCOMPARE(stream.Start(), 0);
    I420VideoFrame frame;
    // The width 6 and the first Y byte 90 given here are what the read-back checks below.
    QCOMPARE(fillFrame(frame, 6, 4, 90, 2, 3), 0);
    frame.SetRenderTimeMs(clock.NowMs());
    QCOMPARE(stream.RenderFrame(1, frame), 0);
    QTRY_COMPARE(recorder.count(), 1);
    I420VideoFrame last;
    // Retried because the last rendered frame may not be stored yet when the recorder has counted
    // it.
    QTRY_COMPARE(stream.GetLastRenderedFrame(last), 0);
    QCOMPARE(last.Width(), 6);
    QCOMPARE(last.PlaneBuffer(webrtc::kYPlane)[0], uint8_t(90));
}

void tst_IncomingVideoStream::renderDelayOnlyWhileStopped()
{
    FakeRenderClock clock;
    IncomingVideoStream stream(1, 1, clock);
    QCOMPARE(stream.SetExpectedRenderDelay(50), 0);
    // A delay of 9 is refused even before Start, while 50 is accepted; once running, the same 50
    // is refused.
    QCOMPARE(stream.SetExpectedRenderDelay(9), -1);
    QCOMPARE(stream.Start(), 0);
    QCOMPARE(stream.SetExpectedRenderDelay(50), -1);
}

void tst_IncomingVideoStream::mirroringTurnsFrame()
{
    FakeRenderClock clock;
    IncomingVideoStream stream(1, 1, clock);
    // The painted white top row is expected at the bottom afterwards: byte 12 of the Y plane reads
    // 235 and byte 0 reads 16.
    QCOMPARE(stream.SetMirroring(true, true, false), 0);
    QCOMPARE(stream.Start(), 0);
    I420VideoFrame frame;
    QCOMPARE(fillFrame(frame, 4, 4, 0, 128, 128), 0);
    paintTopWhite(frame);
    frame.SetRenderTimeMs(clock.NowMs());
    QCOMPARE(stream.RenderFrame(1, frame), 0);
    I420VideoFrame last;
    // Also checks the width, so the wait ends only when this 4-wide frame has been read back.
    QTRY_VERIFY(stream.GetLastRenderedFrame(last) == 0 && last.Width() == 4);
    QCOMPARE(last.PlaneBuffer(webrtc::kYPlane)[0], uint8_t(16));
    QCOMPARE(last.PlaneBuffer(webrtc::kYPlane)[12], uint8_t(235));
}

void tst_IncomingVideoStream::startImageShownBeforeFirstFrame()
{
    FrameRecorder recorder;
    FakeRenderClock clock;
    IncomingVideoStream stream(1, 1, clock);
    stream.SetRenderCallback(&recorder);
    I420VideoFrame image;
    QCOMPARE(fillFrame(image, 10, 2, 1, 2, 3), 0);
    QCOMPARE(stream.SetStartImage(image), 0);
    QCOMPARE(stream.Start(), 0);
    // No frame is sent at all, so the 10-wide frame the recorder gets can only be the start image.
    QTRY_VERIFY(recorder.count() > 0);
    QCOMPARE(recorder.lastWidth(), 10);
}

void tst_IncomingVideoStream::frameRateCountsIncomingFrames()
{
    FakeRenderClock clock;
    IncomingVideoStream stream(1, 1, clock);
    QCOMPARE(stream.Start(), 0);
    I420VideoFrame frame;
    // The first frame opens the window; 25 more arrive over the next second.
    for (int i = 0; i <= 25; ++i) {
        if (i > 0)
            clock.advance(40);
        QCOMPARE(fillFrame(frame, 4, 4, 1, 2, 3), 0);
        frame.SetRenderTimeMs(clock.NowMs());
        QCOMPARE(stream.RenderFrame(1, frame), 0);
    }
    QCOMPARE(stream.FrameRate(), 25u);
}

void tst_IncomingVideoStream::steadyStreamAllocatesNothing()
{
    FrameRecorder recorder;
    IncomingVideoStream stream(1, 1, TickClock::system());
    stream.SetRenderCallback(&recorder);
    QCOMPARE(stream.Start(), 0);
    I420VideoFrame producer;
    I420VideoFrame last;
    // Waits until the stream has taken the frame back into its pool, so the next one
    // finds a pooled frame as it does in a steady stream.
    auto deliverOne = [&](int timestamp) {
        if (fillFrame(producer, 320, 240, 100, 110, 120) < 0)
            return false;
        producer.SetTimestamp(uint32_t(timestamp));
        stream.RenderFrame(1, producer);
        // Returns false if the frame has not come back within 5000 ms, which fails the QVERIFY.
        return QTest::qWaitFor(
            [&] {
                return stream.GetLastRenderedFrame(last) == 0
                       && last.Timestamp() == uint32_t(timestamp);
            },
            5000);
    };
    // Five warm-up frames fill the pool before the allocation count is taken.
    for (int i = 1; i <= 5; ++i)
        QVERIFY(deliverOne(i));
    const uint64_t before = AlignedAllocator::AllocationCount();
    for (int i = 6; i <= 60; ++i)
        QVERIFY(deliverOne(i));
    // Across 55 more frames, AlignedAllocator counts no new allocation.
    QCOMPARE(AlignedAllocator::AllocationCount(), before);
}

void tst_IncomingVideoStream::producerThreadWhileStartingAndStopping()
{
    FrameRecorder recorder;
    IncomingVideoStream stream(1, 1, TickClock::system());
    stream.SetRenderCallback(&recorder);
    std::atomic<bool> done{false};
    std::atomic<int> sent{0};
    std::thread producer([&] {
        I420VideoFrame frame;
        while (!done) {
            fillFrame(frame, 64, 48, 1, 2, 3);
            // The return value is ignored, since frames sent while the stream is stopped are
            // refused with -1.
            stream.RenderFrame(1, frame);
            ++sent;
            std::this_thread::yield();
        }
    });
    // Queues are cleared on rounds 0, 3, 6, …, and mirroring is changed on rounds 0, 4, 8, …, with
    // its first flag true on rounds 0, 8 and 16.
    for (int round = 0; round < 20; ++round) {
        QCOMPARE(stream.Start(), 0);
        // Frames come in while the stream runs.
        const int at = sent;
        // Counts frames sent, not frames accepted.
        QVERIFY(QTest::qWaitFor([&sent, at] { return sent >= at + 5; }));
        if (round % 3 == 0)
            stream.ClearQueue();
        if (round % 4 == 0)
            stream.SetMirroring(round % 8 == 0, true, true);
        QCOMPARE(stream.Stop(), 0);
    }
    // A final Start checks that the stream still delivers after 20 start/stop cycles.
    QCOMPARE(stream.Start(), 0);
    QTRY_VERIFY(recorder.count() > 0);
    // The producer is stopped and joined before the stream and recorder it uses go out of scope.
    done = true;
    producer.join();
    QVERIFY(sent > 0);
}

QTEST_GUILESS_MAIN(tst_IncomingVideoStream)
#include "tst_IncomingVideoStream.moc"
