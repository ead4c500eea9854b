// Projecting this terminal's screen with the share overlay shown over the desktop, as
// the program does it: the controller's meeting on the stand-ins, the real overlay made
// and shown by the window manager, the capture every 25 ms (the program's setting)
// leaving the overlay's windows out. Measured in one run, on the same screen with the
// overlay still shown:
// - the GUI thread's CPU time per capture tick (the capture, the hand-over to the media
//   stand-in, and whatever the overlay does meanwhile), and the frames per second that
//   reach the media stand-in;
// - the reference: one plain XShmGetImage of the whole root window, its time and its
//   thread's CPU time;
// - apart, the media stand-in's intake of one captured frame, which it does on the GUI
//   thread during each tick where the real media core would take the frame in.
// Prints the figures and the ratio; asserts nothing.
#include "DesktopProbe.h"
#include "ShareParts.h"
#include "TestMeeting.h"
#include "TestServices.h"
#include "TestWindows.h"

#include "share/MeetingShareWindow.h"

#include "controller/DovControl.h"

#include "BenchmarkHelpers.h"
#include "Medalo.h"
#include "MedaloHarness.h"
#include "PlainShmRead.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

using BenchmarkHelpers::runEventLoop;
using BenchmarkHelpers::threadCpuMs;
using BenchmarkHelpers::waitFor;

constexpr int kMeasuredMs = 5000;

struct PlainReadCost
{
    double ms = 0;
    double cpuMs = 0;
};

PlainReadCost plainReadCost()
{
    PlainShmRead plain;
    plain.read(); // the first one sets the server's side up
    const int reads = 100;
    const double cpuBefore = threadCpuMs();
    QElapsedTimer clock;
    clock.start();
    int done = 0;
    for (int i = 0; i < reads; ++i)
        done += plain.read() ? 1 : 0;
    PlainReadCost cost;
    if (done == reads) {
        cost.ms = double(clock.nsecsElapsed()) / 1.0e6 / reads;
        cost.cpuMs = (threadCpuMs() - cpuBefore) / reads;
    }
    return cost;
}

double standInIntakeMs(const MedaloHarness::RawFrame& frame)
{
    const int intakes = 20;
    const double before = threadCpuMs();
    for (int i = 0; i < intakes; ++i)
        MediaCoreInRawVideo(frame.streamType, frame.format, frame.width, frame.height,
                            frame.data.data(), int(frame.data.size()));
    return (threadCpuMs() - before) / intakes;
}

bool overlayShown()
{
    MeetingShareWindow* overlay = shareOverlay();
    if (!overlay || overlay->excludedWindows().isEmpty())
        return false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !QTest::qWaitForWindowExposed(window))
            return false;
    }
    return true;
}

void BM_ProjectingWithTheOverlay(benchmark::State& state)
{
    TestServices services(TestServices::Program, 5000);
    if (!services.start(std::make_unique<TestWindows>(services, QList<int>{3, 5}))) {
        state.SkipWithError("no meeting services");
        return;
    }
    services.serveMeetings();
    TestMeeting::resetStandIns();
    // The desktop: a window of another program covers the screen.
    GreenWindow desktop(QGuiApplication::primaryScreen()->geometry());
    desktop.show();
    if (!QTest::qWaitForWindowExposed(&desktop)
        || !TestMeeting::enter(TestMeeting::Projecting, true) || !overlayShown()) {
        state.SkipWithError("the overlay does not show while projecting");
        return;
    }
    int ticks = 0;
    QObject::connect(TestMeeting::control(), &DovControl::signal_onCaptrueSuccessed,
                     TestMeeting::control(), [&ticks] { ++ticks; });
    if (!waitFor([&] { return ticks >= 10 && MedaloHarness::state().rawFrameCount >= 10; },
                 10000)) {
        state.SkipWithError("no captured frame reaches the media stand-in");
        return;
    }

    for (auto _ : state) {
        const int ticksBefore = ticks;
        const int framesBefore = MedaloHarness::state().rawFrameCount;
        const double cpuBefore = threadCpuMs();
        QElapsedTimer clock;
        clock.start();
        runEventLoop(kMeasuredMs);
        const double cpuMs = threadCpuMs() - cpuBefore;
        const double seconds = double(clock.elapsed()) / 1000.0;
        const int ticked = ticks - ticksBefore;
        const MedaloHarness::State media = MedaloHarness::state();
        const int frames = media.rawFrameCount - framesBefore;

        const PlainReadCost plain = plainReadCost();
        const double perTick = ticked > 0 ? cpuMs / ticked : 0.0;
        state.counters["width"] = media.lastRawFrame.width;
        state.counters["height"] = media.lastRawFrame.height;
        state.counters["excluded_windows"] = shareOverlay()->excludedWindows().size();
        state.counters["ticks_per_s"] = double(ticked) / seconds;
        state.counters["frames_per_s"] = double(frames) / seconds;
        state.counters["gui_ms_per_tick"] = perTick;
        state.counters["standin_intake_ms"] = standInIntakeMs(media.lastRawFrame);
        state.counters["plain_shm_ms"] = plain.ms;
        state.counters["plain_shm_cpu_ms"] = plain.cpuMs;
        state.counters["gui_ratio_to_plain_shm"] = plain.ms > 0 ? perTick / plain.ms : 0.0;
    }

    TestMeeting::nobodyProjects();
    TestMeeting::close();
}

} // namespace

BENCHMARK(BM_ProjectingWithTheOverlay)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return BenchmarkHelpers::runWithApplication(argc, argv);
}
