/*
 * Qt Test cases for the VideoRenderModule that CreateVideoRenderModule returns. They cover stream
 * bookkeeping, the answers for unknown stream ids and for a render type with no renderer,
 * module-wide queries for the external and Windows types, frame delivery to an external callback,
 * render delay, and queue reset. initTestCase installs a trace sink once for the whole run; the
 * sink appends every trace line to m_traces under m_traceMutex. cleanup empties that list after
 * each test function, so a test searches only its own traces for the messages it expects.
 */
#include "FakeRenderClock.h"
#include "FrameRecorder.h"
#include "I420VideoFrame.h"
#include "TestFrames.h"
#include "TraceLog.h"
#include "VideoRenderModule.h"

#include <QtTest>

#include <memory>
#include <mutex>

using webrtc::I420VideoFrame;

namespace {
// A render type value that noRendererRefuses uses to get a module with no renderer, shown by its
// "No renderer" traces.
constexpr int kNoRendererType = 5;
}

class tst_ModuleVideoRenderImpl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void streamsAreAddedOnce();
    void unknownStreamOperations();
    void noRendererRefuses();
    void moduleOperationsOfEachRenderer_data();
    void moduleOperationsOfEachRenderer();
    void framesReachExternalReceiver();
    void renderDelayRefusedWhileRunning();
    void resetAllStreamsDropsQueues();

private:
    QStringList traces() const;

    // Guards m_traces, which the trace sink appends to and traces() copies; it is mutable so the
    // const traces() can lock it.
    mutable std::mutex m_traceMutex;
    QStringList m_traces;
};

void tst_ModuleVideoRenderImpl::initTestCase()
{
    // The sink stays installed for every test function; only the collected lines are cleared
    // between them.
    TraceLog::Create(0xFFFF, [this](const char* line) {
        std::lock_guard<std::mutex> lock(m_traceMutex);
        m_traces.append(QString::fromUtf8(line));
    });
}

void tst_ModuleVideoRenderImpl::cleanup()
{
    std::lock_guard<std::mutex> lock(m_traceMutex);
    m_traces.clear();
}

QStringList tst_ModuleVideoRenderImpl::traces() const
{
    std::lock_guard<std::mutex> lock(m_traceMutex);
    // Returns a copy, so callers filter it without holding the lock.
    return m_traces;
}

void tst_ModuleVideoRenderImpl::streamsAreAddedOnce()
{
    FakeRenderClock clock;
    std::unique_ptr<VideoRenderModule> module(
        CreateVideoRenderModule(1, nullptr, false, kRenderExternal, &clock));
    // The returned callback pointer is null on failure; a second add with the same id fails and
    // leaves exactly one "stream already exists" trace.
    QVERIFY(module->AddIncomingRenderStream(1, 0, 0, 0, 1, 1));
    QVERIFY(!module->AddIncomingRenderStream(1, 0, 0, 0, 1, 1));
    QVERIFY(traces().filter("stream already exists").size() == 1);
    QVERIFY(module->AddIncomingRenderStream(2, 0, 0, 0, 1, 1));
    QCOMPARE(module->IncomingStreamCount(), 2u);
    QVERIFY(module->HasIncomingStream(2));
    QCOMPARE(module->DeleteIncomingRenderStream(2), 0);
    QVERIFY(!module->HasIncomingStream(2));
    // External rendering reports a 50 ms process interval, refuses a null raw frame receiver and
    // refuses full screen.
    QCOMPARE(module->ProcessIntervalMs(), int64_t(50));
    QCOMPARE(module->SetRawFrameReceiver(nullptr), -1);
    QCOMPARE(module->EnterFullScreen(), -1);
}

void tst_ModuleVideoRenderImpl::unknownStreamOperations()
{
    FakeRenderClock clock;
    std::unique_ptr<VideoRenderModule> module(
        CreateVideoRenderModule(1, nullptr, false, kRenderExternal, &clock));
    // Stream 9 was never added: start, stop, delete and delay return -1, the frame rate is 0, and
    // mirroring still returns 0.
    QCOMPARE(module->StopRender(9), -1);
    QCOMPARE(module->StartRender(9), -1);
    QCOMPARE(module->DeleteIncomingRenderStream(9), -1);
    QCOMPARE(module->GetIncomingFrameRate(9), 0u);
    QCOMPARE(module->MirrorRenderStream(9, true, true, true), 0);
    QCOMPARE(module->SetExpectedRenderDelay(9, 50), -1);
    I420VideoFrame out;
    QCOMPARE(fillFrame(out, 2, 2, 42, 1, 1), 0);
    // For the unknown stream this returns 0 and leaves out as it was: 2 wide with Y byte 42.
    QCOMPARE(module->GetLastRenderedFrame(9, out), 0);
    QCOMPARE(out.Width(), 2);
    QCOMPARE(out.PlaneBuffer(webrtc::kYPlane)[0], uint8_t(42));
    QVERIFY(!traces().filter("stream doesn't exist").isEmpty());
}

void tst_ModuleVideoRenderImpl::noRendererRefuses()
{
    FakeRenderClock clock;
    std::unique_ptr<VideoRenderModule> module(
        CreateVideoRenderModule(1, nullptr, false, kNoRendererType, &clock));
    // Adding a stream fails and start/stop fail, yet delay, aspect ratio and video type queries
    // answer 0.
    QVERIFY(!module->AddIncomingRenderStream(1, 0, 0, 0, 1, 1));
    QCOMPARE(module->StartRender(1), -1);
    QCOMPARE(module->StopRender(1), -1);
    QCOMPARE(module->SetExpectedRenderDelay(1, 50), 0);
    QCOMPARE(module->RendererVideoType(), 0);
    QCOMPARE(module->SetKeepAspectRatio(1), 0);
    QVERIFY(!traces().filter("No renderer").isEmpty());
}

void tst_ModuleVideoRenderImpl::moduleOperationsOfEachRenderer_data()
{
    QTest::addColumn<int>("renderType");
    QTest::addColumn<bool>("fullScreen");
    // The external type is created full screen and the Windows type without one and with a null
    // window; IsFullScreen is checked against this column.
    QTest::newRow("external") << int(kRenderExternal) << true;
    QTest::newRow("windows, no window") << int(kRenderWindows) << false;
}

void tst_ModuleVideoRenderImpl::moduleOperationsOfEachRenderer()
{
    QFETCH(int, renderType);
    QFETCH(bool, fullScreen);
    FakeRenderClock clock;
    std::unique_ptr<VideoRenderModule> module(
        CreateVideoRenderModule(1, nullptr, fullScreen, renderType, &clock));
    QCOMPARE(module->SetModuleId(2), 0);
    QCOMPARE(module->RendererVideoType(), 0);
    QCOMPARE(module->RenderFrameRate(1), 0u);
    QCOMPARE(module->SetDisplayZoom(1, 2, 30, 40), 0);
    QCOMPARE(module->IsFullScreen(), fullScreen);
    uint32_t width = 7, height = 7;
    // The query fails and sets both outputs to 0 from their preset 7.
    QCOMPARE(module->GetScreenResolution(width, height), -1);
    QCOMPARE(width, 0u);
    QCOMPARE(height, 0u);
    // Neither type may fall into the no-renderer path.
    QVERIFY(traces().filter("No renderer").isEmpty());
}

void tst_ModuleVideoRenderImpl::framesReachExternalReceiver()
{
    FakeRenderClock clock;
    FrameRecorder recorder; // outlives the module's stream threads
    std::unique_ptr<VideoRenderModule> module(
        CreateVideoRenderModule(3, nullptr, false, kRenderExternal, &clock));
    VideoRenderCallback* entry = module->AddIncomingRenderStream(4, 0, 0, 0, 1, 1);
    QVERIFY(entry);
    // Frames fed through entry must reach the recorder registered here.
    QCOMPARE(module->AddExternalRenderCallback(4, &recorder), 0);
    QCOMPARE(module->StartRender(4), 0);
    QCOMPARE(module->StartRender(4), 0); // starting a running stream is harmless
    I420VideoFrame frame;
    QCOMPARE(fillFrame(frame, 8, 2, 77, 1, 1), 0);
    frame.SetTimestamp(5);
    frame.SetRenderTimeMs(clock.NowMs());
    QCOMPARE(entry->RenderFrame(4, frame), 0);
    QTRY_COMPARE(recorder.count(), 1);
    I420VideoFrame last;
    // Waits until the fetched frame carries timestamp 5 and not some earlier state.
    QTRY_VERIFY(module->GetLastRenderedFrame(4, last) == 0 && last.Timestamp() == 5);
    QCOMPARE(last.PlaneBuffer(webrtc::kYPlane)[0], uint8_t(77));
    QCOMPARE(module->StopRender(4), 0);
    // A stopped stream refuses frames.
    QCOMPARE(entry->RenderFrame(4, frame), -1);
}

void tst_ModuleVideoRenderImpl::renderDelayRefusedWhileRunning()
{
    FakeRenderClock clock;
    std::unique_ptr<VideoRenderModule> module(
        CreateVideoRenderModule(1, nullptr, false, kRenderExternal, &clock));
    QVERIFY(module->AddIncomingRenderStream(1, 0, 0, 0, 1, 1));
    // The delay is accepted before StartRender and refused for the same stream once it runs.
    QCOMPARE(module->SetExpectedRenderDelay(1, 100), 0);
    QCOMPARE(module->StartRender(1), 0);
    QCOMPARE(module->SetExpectedRenderDelay(1, 100), -1);
}

void tst_ModuleVideoRenderImpl::resetAllStreamsDropsQueues()
{
    FakeRenderClock clock;
    FrameRecorder recorder;
    std::unique_ptr<VideoRenderModule> module(
        CreateVideoRenderModule(1, nullptr, false, kRenderExternal, &clock));
    VideoRenderCallback* entry = module->AddIncomingRenderStream(1, 0, 0, 0, 1, 1);
    QCOMPARE(module->AddExternalRenderCallback(1, &recorder), 0);
    QCOMPARE(module->StartRender(1), 0);
    I420VideoFrame frame;
    QCOMPARE(fillFrame(frame, 4, 4, 1, 1, 1), 0);
    // Its render time is 3000 ms ahead, so the frame is still queued when ResetAllStreams runs.
    frame.SetRenderTimeMs(clock.NowMs() + 3000);
    QCOMPARE(entry->RenderFrame(1, frame), 0);
    QCOMPARE(module->ResetAllStreams(), 0);
    clock.advance(5000);
    // The dropped frame never arrives; the next one does.
    QCOMPARE(fillFrame(frame, 4, 4, 1, 1, 1), 0);
    frame.SetTimestamp(2);
    frame.SetRenderTimeMs(clock.NowMs());
    QCOMPARE(entry->RenderFrame(1, frame), 0);
    QTRY_COMPARE(recorder.count(), 1);
    // The first recorded frame is timestamp 2, so the frame queued before the reset was dropped
    // rather than shown after the 5000 ms advance.
    QCOMPARE(recorder.timestamps().front(), uint32_t(2));
}

QTEST_GUILESS_MAIN(tst_ModuleVideoRenderImpl)
#include "tst_ModuleVideoRenderImpl.moc"
