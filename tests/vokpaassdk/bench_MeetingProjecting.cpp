// Projecting at the 25 ms interval with the real screen capturer: captured frames per
// second that reach the media stand-in, the GUI thread's CPU time and the process's heap
// allocations per tick, beside, measured in the same run, the media stand-in's own
// intake of one frame, the least a tick must spend (the media core's copy of the picture,
// at the tick's pace, as the path meets it) and the least a tick must allocate (one round
// trip to the X server, which tells that the picture is drawn, and one picture through
// the queued connection that hands it on).
#include "AllocationCounter.h"
#include "BenchmarkHelpers.h"
#include "CallServerHarness.h"
#include "LocalConference.h"
#include "MedaloHarness.h"
#include "Medalo.h"
#include "MeetingCapture.h"
#include "MeetingObject.h"
#include "RecordingCallBack.h"
#include "SyntheticCapturer.h"
#include "VokPaasRestfulInfo.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <X11/Xlib.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

using namespace VokPaas;

namespace {

using BenchmarkHelpers::runEventLoop;
using BenchmarkHelpers::threadCpuMs;
using BenchmarkHelpers::waitFor;

// Per tick: one of two pictures copied into the media core's buffer.
double pacedCopyMs(int width, int height, int intervalMs)
{
    const size_t bytes = size_t(width) * size_t(height) * 4;
    std::vector<std::vector<unsigned char>> pictures(2, std::vector<unsigned char>(bytes, 0x66));
    std::vector<unsigned char> intake(bytes);
    const int ticks = 40;
    double spent = 0;
    for (int i = 0; i < ticks; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
        const double start = threadCpuMs();
        std::memcpy(intake.data(), pictures[size_t(i) % pictures.size()].data(), bytes);
        spent += threadCpuMs() - start;
    }
    return spent / ticks;
}

// Heap allocations of one round trip to the X server on a connection of its own.
double roundTripAllocations()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    XSync(display, False);
    const int trips = 20;
    AllocationCounter::start();
    for (int i = 0; i < trips; ++i)
        XSync(display, False);
    const long long allocations = AllocationCounter::stop();
    XCloseDisplay(display);
    return double(allocations) / trips;
}

// Heap allocations of one picture handed on through a queued connection.
double queuedPictureAllocations(const QImage& picture)
{
    MeetingCapture sender(nullptr, std::make_unique<SyntheticCapturer>(1, 1));
    QObject receiver;
    int received = 0;
    QObject::connect(
        &sender, &MeetingCapture::signal_getCaptrueImage, &receiver,
        [&received](const QImage&) { ++received; }, Qt::QueuedConnection);
    emit sender.signal_getCaptrueImage(picture);
    QCoreApplication::sendPostedEvents(&receiver);
    const int pictures = 20;
    AllocationCounter::start();
    for (int i = 0; i < pictures; ++i) {
        emit sender.signal_getCaptrueImage(picture);
        QCoreApplication::sendPostedEvents(&receiver);
    }
    const long long allocations = AllocationCounter::stop();
    return received == pictures + 1 ? double(allocations) / pictures : 0.0;
}

void BM_ProjectingAt25ms(benchmark::State& state)
{
    CallServerHarness::reset();
    MedaloHarness::reset();
    VokPaasRestfulInfo table;
    MeetingObject meeting(&table);
    RecordingCallBack calls;
    meeting.setCallBack(&calls);
    if (!LocalConference::open()
        || !waitFor([&] { return calls.count(QStringLiteral("opened")) == 1; }, 10000)) {
        state.SkipWithError("the conference did not open");
        return;
    }
    meeting.setCaptureInterval(25);
    meeting.applySharing(0);
    if (!waitFor([] { return MedaloHarness::state().rawFrameCount >= 3; }, 10000)) {
        state.SkipWithError("no frame reached the media stand-in");
        return;
    }

    const int runMs = 3000;
    for (auto _ : state) {
        const int framesBefore = MedaloHarness::state().rawFrameCount;
        const int ticksBefore = calls.images;
        const double cpuBefore = threadCpuMs();
        QElapsedTimer wall;
        wall.start();
        AllocationCounter::start();
        runEventLoop(runMs);
        const long long allocations = AllocationCounter::stop();
        const double seconds = double(wall.elapsed()) / 1000.0;
        const double cpuMs = threadCpuMs() - cpuBefore;
        const int frames = MedaloHarness::state().rawFrameCount - framesBefore;
        const int ticks = calls.images - ticksBefore;
        const MedaloHarness::RawFrame last = MedaloHarness::state().lastRawFrame;

        // The reference: the media stand-in taking one frame of that size, alone.
        const int intakes = 20;
        const double intakeCpuBefore = threadCpuMs();
        AllocationCounter::start();
        for (int i = 0; i < intakes; ++i)
            MediaCoreInRawVideo(last.streamType, last.format, last.width, last.height,
                                last.data.data(), int(last.data.size()));
        const double intakeAllocations = double(AllocationCounter::stop()) / intakes;
        const double intakeMs = (threadCpuMs() - intakeCpuBefore) / intakes;

        const double perTick = ticks > 0 ? cpuMs / ticks : 0.0;
        const double copy = pacedCopyMs(last.width, last.height, 25);
        const QImage picture(last.width, last.height, QImage::Format_ARGB32);
        const double floorAllocations = roundTripAllocations() + queuedPictureAllocations(picture);
        state.counters["frames_per_s"] = double(frames) / seconds;
        state.counters["gui_ms_per_tick"] = perTick;
        state.counters["allocations_per_tick"] = ticks > 0 ? double(allocations) / ticks : 0.0;
        state.counters["standin_intake_ms"] = intakeMs;
        state.counters["standin_intake_allocations"] = intakeAllocations;
        state.counters["one_copy_at_tick_pace_ms"] = copy;
        state.counters["gui_ratio_to_one_copy"] = copy > 0 ? perTick / copy : 0.0;
        state.counters["gui_ms_per_tick_beyond_copy"] = perTick - copy;
        state.counters["allocations_floor_per_tick"] = floorAllocations;
        state.counters["width"] = last.width;
        state.counters["height"] = last.height;
    }

    meeting.stopSharing();
    meeting.exitMeeting();
    waitFor([&] { return calls.count(QStringLiteral("exited")) == 1; }, 10000);
}

} // namespace

BENCHMARK(BM_ProjectingAt25ms)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return BenchmarkHelpers::runWithApplication(argc, argv);
}
