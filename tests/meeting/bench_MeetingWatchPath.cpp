// Watching a peer's projected 1920x1080 screen in the in-meeting window, end to end: a
// thread of the benchmark hands frames to the render callback the engine gave the media
// stand-in, as the media core's thread does, and they go through the conference SDK, the
// meeting service SDK, the controller's frame sinks and the in-meeting window into its
// picture and on to the X server. Measured in one run, beside a reference taken in the
// same run:
// - the process's CPU time per shown frame, on all its threads but the one that watches
//   the screen, less what the same threads spend in as long a time with nothing to show;
//   apart, the media thread's share (the calls through the callback) and the GUI
//   thread's;
// - one libyuv I420->ARGB conversion of the same frame, in a loop over one frame (warm).
// Frames are counted as shown when their grey reaches the screen in the middle of the
// picture. Prints the figures and the ratio; asserts nothing.
#include "TestMeeting.h"
#include "TestServices.h"
#include "TestWindows.h"

#include "common/ProjectScreenWidget.h"
#include "projecting/ProjectingWidget.h"

#include "app/DovWindowsManage.h"
#include "controller/DovControl.h"

#include "BenchmarkHelpers.h"
#include "CallServerHarness.h"
#include "I420Frames.h"
#include "Medalo.h"
#include "MedaloHarness.h"
#include "VokGLVideoRender.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include "XwdFramebuffer.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using BenchmarkHelpers::cpuMs;
using BenchmarkHelpers::runEventLoop;
using BenchmarkHelpers::threadCpuMs;
using BenchmarkHelpers::waitFor;

constexpr int kPeer = 7;
constexpr int kFrameWidth = 1920;
constexpr int kFrameHeight = 1080;
constexpr int kFramesPerSecond = 30;
constexpr int kMeasuredMs = 6000;
// One grey per frame, each unlike the one before, so the screen tells a new frame.
constexpr unsigned char kLumas[] = {40, 80, 120, 160, 200, 240};

// Watches one pixel of the screen in the X server's framebuffer and counts the changes
// of its colour. Its thread's CPU time can be read from any thread.
class ScreenChanges
{
public:
    explicit ScreenChanges(const QPoint& pixel)
        : m_pixel(pixel)
        , m_thread([this] { run(); })
    {
        pthread_getcpuclockid(m_thread.native_handle(), &m_clock);
    }
    ~ScreenChanges()
    {
        m_running = false;
        m_thread.join();
    }

    int changes() const { return m_changes; }
    double threadCpuMs() const { return cpuMs(m_clock); }

private:
    void run()
    {
        long last = -1;
        while (m_running) {
            const QImage shown = XwdFramebuffer::read(QRect(m_pixel, QSize(1, 1)));
            if (!shown.isNull()) {
                const long red = qRed(shown.pixel(0, 0));
                // Neighbouring greys lie about 45 apart in red.
                if (last >= 0 && std::abs(red - last) > 12)
                    ++m_changes;
                last = red;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    QPoint m_pixel;
    std::atomic<bool> m_running{true};
    std::atomic<int> m_changes{0};
    clockid_t m_clock{};
    std::thread m_thread;
};

// Hands count frames, greys in turn, through the media stand-in's render callback at a
// steady rate on a thread of its own, as the media core does.
class Projection : public I420Frames::Feeder
{
public:
    Projection(std::vector<std::vector<unsigned char>>& frames, int count)
        : Feeder(
            frames, kFrameWidth, kFrameHeight, count, kFramesPerSecond,
            [render = MedaloHarness::state().talkParam.render](const I420Frames::Planes& frame) {
                render(kPeer, MEDIA_RENDER_SHARE, frame.y, frame.u, frame.v, frame.width,
                       frame.height);
            })
    {
    }
};

// CPU time spent while the GUI thread runs its event loop for ms milliseconds: by the
// whole process less the screen watcher, and by the GUI thread.
struct Spent
{
    double process = 0;
    double gui = 0;
    double elapsedMs = 0;
    int shown = 0;
};

template <class During> Spent spentWhile(const QPoint& pixel, int ms, During during)
{
    ScreenChanges screen(pixel);
    const double processBefore = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - screen.threadCpuMs();
    const double guiBefore = threadCpuMs();
    QElapsedTimer clock;
    clock.start();
    during(ms);
    Spent spent;
    spent.elapsedMs = double(clock.nsecsElapsed()) / 1.0e6;
    spent.gui = threadCpuMs() - guiBefore;
    spent.process = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - screen.threadCpuMs() - processBefore;
    spent.shown = screen.changes();
    return spent;
}

Vok::VokGLVideoRender* meetingPicture()
{
    return TestMeeting::window(DovWindowsManage::eWindow_Projecting)
        ->findChild<ProjectScreenWidget*>(QStringLiteral("ProjectScreenWidget"))
        ->render();
}

void BM_MeetingWatchPath(benchmark::State& state)
{
    TestServices services(TestServices::Program, 5000);
    if (!services.start(std::make_unique<TestWindows>(services, QList<int>{1, 2, 5}))) {
        state.SkipWithError("no services");
        return;
    }
    services.serveMeetings();
    TestMeeting::resetStandIns();
    if (!TestMeeting::open() || !TestMeeting::addPeer(kPeer, QStringLiteral("Peer"))) {
        state.SkipWithError("no meeting with a peer");
        return;
    }
    if (!TestMeeting::peerProjects(kPeer)
        || !waitFor([] { return TestMeeting::control()->currentProjectorId() == kPeer; }, 10000)) {
        state.SkipWithError("the peer does not project");
        return;
    }
    QWidget* meeting = TestMeeting::window(DovWindowsManage::eWindow_Projecting);
    meeting->move(0, 0);
    meeting->show();
    Vok::VokGLVideoRender* picture = meetingPicture();
    if (!QTest::qWaitForWindowExposed(meeting)
        || !waitFor([&] { return picture->isVisible(); }, 10000)
        || !QTest::qWaitForWindowExposed(picture)) {
        state.SkipWithError("the in-meeting window shows no picture");
        return;
    }
    const QPoint middle = picture->mapToGlobal(picture->rect().center());

    std::vector<std::vector<unsigned char>> frames;
    for (unsigned char luma : kLumas)
        frames.push_back(I420Frames::grey(kFrameWidth, kFrameHeight, luma));
    // The first frames have the picture make its render module; then every buffer of the
    // path exists.
    {
        Projection warmUp(frames, kFramesPerSecond);
        runEventLoop(1000);
    }
    runEventLoop(300);

    for (auto _ : state) {
        const Spent idle = spentWhile(middle, kMeasuredMs, [](int ms) { runEventLoop(ms); });
        const int given = kFramesPerSecond * kMeasuredMs / 1000;
        double callbackMs = 0;
        const Spent busy = spentWhile(middle, kMeasuredMs, [&](int ms) {
            Projection peer(frames, given);
            runEventLoop(ms + 100);
            peer.finish();
            callbackMs = peer.cpuMs;
        });
        QImage converted(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
        const double conversion = I420Frames::warmConversionMs(
            I420Frames::Planes(frames.front(), kFrameWidth, kFrameHeight), converted);

        const double shown = double(busy.shown);
        auto perFrame = [shown](double ms) { return shown > 0 ? ms / shown : 0.0; };
        const double idleScale = busy.elapsedMs / idle.elapsedMs;
        const double path = busy.process - idle.process * idleScale;
        const double gui = busy.gui - idle.gui * idleScale;
        state.counters["frames_given"] = given;
        state.counters["frames_shown"] = shown;
        state.counters["picture_width"] = picture->width();
        state.counters["picture_height"] = picture->height();
        state.counters["cpu_ms_per_shown_frame"] = perFrame(path);
        state.counters["cpu_ms_media_thread"] = perFrame(callbackMs);
        state.counters["cpu_ms_gui_thread"] = perFrame(gui);
        state.counters["cpu_ms_idle_per_s"] = idle.process / idle.elapsedMs * 1000.0;
        state.counters["i420_to_argb_warm_ms"] = conversion;
        state.counters["cpu_ratio_to_conversion"] = conversion > 0 ? perFrame(path) / conversion
                                                                   : 0.0;
    }

    TestMeeting::nobodyProjects();
    TestMeeting::close();
    delete meeting; // its render threads go while everything they use still exists
}

} // namespace

BENCHMARK(BM_MeetingWatchPath)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return BenchmarkHelpers::runWithApplication(argc, argv);
}
