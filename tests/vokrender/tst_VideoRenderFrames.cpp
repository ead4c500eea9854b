/*
 * Tests VideoRenderFrames, a queue that holds frames until their render time on a FakeRenderClock.
 * AddFrame takes a producer's pixels by swapping buffers with a pooled frame, and returns the
 * number of frames now queued, or -1. TakeDueFrame hands the newest due frame to the caller and
 * moves older due frames to the pool, and RecycleFrame returns a taken frame to the pool. The
 * tests cover the admission limits, the due rule, the render delay, the queue limit and reuse
 * without new allocation.
 */
#include "AlignedAllocator.h"
#include "FakeRenderClock.h"
#include "I420VideoFrame.h"
#include "TestFrames.h"
#include "VideoRenderFrames.h"

#include <QtTest>

#include <memory>

using webrtc::I420VideoFrame;

namespace {

// A fixed start time in ms, far enough from 0 that offsets several seconds back stay positive.
constexpr int64_t kNow = 1000000;

int addFrame(VideoRenderFrames& frames, int64_t renderTimeMs, uint32_t timestamp = 0)
{
    I420VideoFrame frame;
    // -2 tells a failed fill apart from AddFrame's own -1.
    if (fillFrame(frame, 4, 4, 1, 2, 3) < 0)
        return -2;
    frame.SetRenderTimeMs(renderTimeMs);
    frame.SetTimestamp(timestamp);
    return frames.AddFrame(frame);
}

} // namespace

class tst_VideoRenderFrames : public QObject
{
    Q_OBJECT

private slots:
    void admission_data();
    void admission();
    void addFrameTakesPixelsBySwapping();
    void addFrameRefusesFrameThatCannotBeCreated();
    void newestDueFrameWinsOthersArePooled();
    void notYetDueFrameWaits();
    void msUntilNextDue_data();
    void msUntilNextDue();
    void renderDelayBounds_data();
    void renderDelayBounds();
    void queueAndPoolAreLimited();
    void pooledFramesAreReusedWithoutAllocation();
};

void tst_VideoRenderFrames::admission_data()
{
    QTest::addColumn<bool>("queueFirst");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<int>("result");
    // With an empty queue even an old frame is taken; with one queued it is too old.
    QTest::newRow("old, empty queue") << false << qint64(-5000) << 1;
    // With one frame queued, the past limit is 2000 ms: -2000 is taken as the second frame and
    // -2001 is refused.
    QTest::newRow("too old") << true << qint64(-2001) << -1;
    QTest::newRow("just not too old") << true << qint64(-2000) << 2;
    QTest::newRow("render time 0 behind a queued one") << true << qint64(-kNow) << -1;
    // The future limit is 10000 ms and includes 10000 itself.
    QTest::newRow("too far ahead") << false << qint64(10001) << -1;
    QTest::newRow("just inside the future limit") << false << qint64(10000) << 1;
    QTest::newRow("9999 ahead") << false << qint64(9999) << 1;
}

void tst_VideoRenderFrames::admission()
{
    QFETCH(bool, queueFirst);
    QFETCH(qint64, offset);
    QFETCH(int, result);
    FakeRenderClock clock(kNow);
    VideoRenderFrames frames(clock);
    if (queueFirst)
        QCOMPARE(addFrame(frames, kNow), 1);
    QCOMPARE(addFrame(frames, kNow + offset), result);
}

void tst_VideoRenderFrames::addFrameTakesPixelsBySwapping()
{
    FakeRenderClock clock(kNow);
    VideoRenderFrames frames(clock);
    I420VideoFrame frame;
    QCOMPARE(fillFrame(frame, 8, 6, 1, 2, 3), 0);
    frame.SetRenderTimeMs(kNow);
    const uint8_t* pixels = frame.PlaneBuffer(webrtc::kYPlane);
    QCOMPARE(frames.AddFrame(frame), 1);
    // TakeDueFrame passes ownership to the caller, so the unique_ptr holds the frame until it is
    // released back into RecycleFrame.
    std::unique_ptr<I420VideoFrame> queued(frames.TakeDueFrame());
    QVERIFY(queued);
    QCOMPARE(queued->PlaneBuffer(webrtc::kYPlane), pixels);
    // The producer's frame holds the pooled buffers, ready for the next picture.
    QVERIFY(frame.PlaneBuffer(webrtc::kYPlane) != pixels);
    // 48 is the 8x6 luma size.
    QVERIFY(frame.PlaneAllocatedSize(webrtc::kYPlane) >= 48);
    frames.RecycleFrame(queued.release());
}

void tst_VideoRenderFrames::addFrameRefusesFrameThatCannotBeCreated()
{
    FakeRenderClock clock(kNow);
    VideoRenderFrames frames(clock);
    I420VideoFrame never; // no size, no planes
    never.SetRenderTimeMs(kNow);
    QCOMPARE(frames.AddFrame(never), -1);
    QCOMPARE(frames.QueuedCount(), 0);
    // The frame taken for it went back to the pool.
    QCOMPARE(frames.PooledCount(), 1);
    QVERIFY(!frames.TakeDueFrame());
}

void tst_VideoRenderFrames::newestDueFrameWinsOthersArePooled()
{
    FakeRenderClock clock(kNow);
    VideoRenderFrames frames(clock);
    QCOMPARE(addFrame(frames, kNow + 100, 1), 1);
    QCOMPARE(addFrame(frames, kNow + 200, 2), 2);
    QCOMPARE(addFrame(frames, kNow + 300, 3), 3);
    QCOMPARE(addFrame(frames, kNow + 5000, 4), 4);
    // The earliest frame is 100 ms ahead, more than the 10 ms render delay, so nothing is due yet.
    QVERIFY(!frames.TakeDueFrame());
    clock.advance(400);
    std::unique_ptr<I420VideoFrame> due(frames.TakeDueFrame());
    QVERIFY(due);
    // At +400 the first three frames are due. The newest, timestamp 3, is returned, the other two
    // go to the pool and the +5000 frame stays queued.
    QCOMPARE(due->Timestamp(), uint32_t(3));
    QCOMPARE(frames.PooledCount(), 2);
    QCOMPARE(frames.QueuedCount(), 1);
    frames.RecycleFrame(due.release());
    QCOMPARE(frames.PooledCount(), 3);
}

void tst_VideoRenderFrames::notYetDueFrameWaits()
{
    FakeRenderClock clock(kNow);
    VideoRenderFrames frames(clock);
    QCOMPARE(addFrame(frames, kNow + 9999, 7), 1);
    clock.advance(9988);
    // 9999 - 9988 = 11 ms remain, more than the render delay, so the frame waits.
    QVERIFY(!frames.TakeDueFrame());
    clock.advance(1); // due within the render delay of 10 ms
    std::unique_ptr<I420VideoFrame> due(frames.TakeDueFrame());
    QVERIFY(due);
    QCOMPARE(due->Timestamp(), uint32_t(7));
    frames.RecycleFrame(due.release());
}

void tst_VideoRenderFrames::msUntilNextDue_data()
{
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<uint>("wait");
    // An offset of -1 means no frame is added; an empty queue reports 80.
    QTest::newRow("empty queue") << qint64(-1) << 80u;
    QTest::newRow("due") << qint64(0) << 0u;
    QTest::newRow("overdue") << qint64(-500) << 0u;
    // 9999 ms ahead, less the 10 ms render delay, gives 9989.
    QTest::newRow("ahead") << qint64(9999) << 9989u;
}

void tst_VideoRenderFrames::msUntilNextDue()
{
    QFETCH(qint64, offset);
    QFETCH(uint, wait);
    FakeRenderClock clock(kNow);
    VideoRenderFrames frames(clock);
    if (offset != -1)
        QCOMPARE(addFrame(frames, kNow + offset), 1);
    QCOMPARE(frames.MsUntilNextDue(), uint32_t(wait));
}

void tst_VideoRenderFrames::renderDelayBounds_data()
{
    QTest::addColumn<uint>("delay");
    QTest::addColumn<int>("result");
    QTest::newRow("9") << 9u << -1;
    QTest::newRow("10") << 10u << 0;
    QTest::newRow("500") << 500u << 0;
    // The render delay is accepted from 10 to 500 ms inclusive.
    QTest::newRow("501") << 501u << -1;
}

void tst_VideoRenderFrames::renderDelayBounds()
{
    QFETCH(uint, delay);
    QFETCH(int, result);
    FakeRenderClock clock(kNow);
    VideoRenderFrames frames(clock);
    QCOMPARE(frames.SetRenderDelay(delay), result);
}

void tst_VideoRenderFrames::queueAndPoolAreLimited()
{
    FakeRenderClock clock(kNow);
    VideoRenderFrames frames(clock);
    // Every frame is 1000 ms ahead, so none becomes due; the queue grows to kMaxFrames + 1 before
    // the next frame is refused.
    for (int i = 1; i <= VideoRenderFrames::kMaxFrames + 1; ++i)
        QCOMPARE(addFrame(frames, kNow + 1000), i);
    QCOMPARE(addFrame(frames, kNow + 1000), -1);
    QCOMPARE(frames.DropAllFrames(), 0);
    // DropAllFrames empties both the queue and the pool.
    QCOMPARE(frames.QueuedCount() + frames.PooledCount(), 0);
}

void tst_VideoRenderFrames::pooledFramesAreReusedWithoutAllocation()
{
    FakeRenderClock clock(kNow);
    VideoRenderFrames frames(clock);
    I420VideoFrame producer;
    auto cycle = [&] {
        if (fillFrame(producer, 64, 48, 1, 2, 3) < 0)
            return false;
        producer.SetRenderTimeMs(clock.NowMs());
        if (frames.AddFrame(producer) != 1)
            return false;
        I420VideoFrame* due = frames.TakeDueFrame();
        if (!due)
            return false;
        frames.RecycleFrame(due);
        return true;
    };
    // Warm-up cycles let the pool and the producer's swapped buffers reach the 64x48 size before
    // allocations are counted.
    for (int i = 0; i < 3; ++i)
        QVERIFY(cycle());
    const uint64_t before = AlignedAllocator::AllocationCount();
    for (int i = 0; i < 50; ++i)
        QVERIFY(cycle());
    // Fifty more add, take and recycle cycles must not allocate through AlignedAllocator.
    QCOMPARE(AlignedAllocator::AllocationCount(), before);
}

QTEST_APPLESS_MAIN(tst_VideoRenderFrames)
#include "tst_VideoRenderFrames.moc"
