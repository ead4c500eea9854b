// Projecting at the 25 ms interval with the real screen capturer: captured frames per
// second that reach the media stand-in, the GUI thread's CPU time and the process's heap
// allocations per tick, beside, measured in the same run, the media stand-in's own
// intake of one frame and the least a tick must spend: the copy of the picture into an
// image of its own (opaque alpha made on the way) and the media core's copy of it, at
// the tick's pace, as the path meets them.
#include "AllocationCounter.h"
#include "BenchmarkHelpers.h"
#include "CallServerHarness.h"
#include "LocalConference.h"
#include "MedaloHarness.h"
#include "Medalo.h"
#include "MeetingObject.h"
#include "RecordingCallBack.h"
#include "VokPaasRestfulInfo.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

using namespace VokPaas;

namespace {

using BenchmarkHelpers::runEventLoop;
using BenchmarkHelpers::threadCpuMs;
using BenchmarkHelpers::waitFor;

// Per tick: a picture from one of two capture buffers copied, with opaque alpha, into
// one of three images, and that image copied into the media core's buffer.
double pacedTwoCopiesMs(int width, int height, int intervalMs)
{
    const size_t pixels = size_t(width) * size_t(height);
    std::vector<std::vector<uint32_t>> captures(2, std::vector<uint32_t>(pixels, 0x00336699u));
    std::vector<QImage> images(3, QImage(width, height, QImage::Format_ARGB32));
    std::vector<uint32_t> intake(pixels);
    const int ticks = 40;
    double spent = 0;
    for (int i = 0; i < ticks; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
        const double start = threadCpuMs();
        const uint32_t* from = captures[size_t(i) % captures.size()].data();
        auto* to = reinterpret_cast<uint32_t*>(images[size_t(i) % images.size()].bits());
        for (size_t p = 0; p < pixels; ++p)
            to[p] = from[p] | 0xff000000u;
        std::memcpy(intake.data(), to, pixels * 4);
        spent += threadCpuMs() - start;
    }
    return spent / ticks;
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

        state.counters["frames_per_s"] = double(frames) / seconds;
        state.counters["gui_ms_per_tick"] = ticks > 0 ? cpuMs / ticks : 0.0;
        state.counters["allocations_per_tick"] = ticks > 0 ? double(allocations) / ticks : 0.0;
        state.counters["standin_intake_ms"] = intakeMs;
        state.counters["standin_intake_allocations"] = intakeAllocations;
        state.counters["gui_ms_per_tick_without_standin"] = ticks > 0 ? cpuMs / ticks - intakeMs
                                                                      : 0.0;
        const double copies = pacedTwoCopiesMs(last.width, last.height, 25);
        state.counters["two_copies_at_tick_pace_ms"] = copies;
        state.counters["gui_ratio_to_two_copies"] = ticks > 0 && copies > 0 ? cpuMs / ticks / copies
                                                                            : 0.0;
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
