// Feeds 1920x1080 I420 frames from a producer thread into an incoming stream at a fixed
// offered rate and reports what reaches the receiver.
#include "I420VideoFrame.h"
#include "IncomingVideoStream.h"
#include "TickClock.h"
#include "TraceLog.h"
#include "Trace.h"
#include "VideoRenderCallback.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

using webrtc::I420VideoFrame;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRunMs = 2000;

// Raised by the trace sink in main for each warning line containing "too old", "too many" or "into
// the future".
std::atomic<int> g_refusals{0};

// Counts delivered frames. The stream takes the producer's pixels by swapping buffers,
// so the producer's fill is the only copy of a frame on this path.
class DeliveryCounter : public VideoRenderCallback
{
public:
    int32_t RenderFrame(uint32_t, I420VideoFrame&) override
    {
        delivered.fetch_add(1);
        return 0;
    }

    std::atomic<int> delivered{0};
};

void BM_ProducerThread(benchmark::State& state)
{
    const int rate = static_cast<int>(state.range(0)); // 0: as fast as possible
    const int half = (kWidth + 1) / 2;
    std::vector<uint8_t> y(kWidth * kHeight, 120);
    std::vector<uint8_t> u(half * (kHeight + 1) / 2, 100);
    std::vector<uint8_t> v(u.size(), 140);

    for (auto _ : state) {
        g_refusals = 0;
        DeliveryCounter counter;
        IncomingVideoStream stream(1, 1, TickClock::system());
        stream.SetRenderCallback(&counter);
        stream.Start();

        std::atomic<int> offered{0};
        uint64_t copied = 0;
        std::thread producer([&] {
            I420VideoFrame frame;
            const auto start = std::chrono::steady_clock::now();
            const auto end = start + std::chrono::milliseconds(kRunMs);
            auto next = start;
            while (std::chrono::steady_clock::now() < end) {
                // Copies all three planes into the frame on every offer, so bytes_copied_per_frame
                // is the sum of the three plane sizes.
                frame.CreateFromPlanes(int(y.size()), y.data(), int(u.size()), u.data(),
                                       int(v.size()), v.data(), kWidth, kHeight, kWidth, half,
                                       half);
                copied += y.size() + u.size() + v.size();
                stream.RenderFrame(1, frame);
                ++offered;
                if (rate > 0) {
                    // Each deadline steps from the previous one rather than from the wake-up, so a
                    // late wake does not push later frames back; 1000000 / 30 truncates to 33333
                    // us.
                    next += std::chrono::microseconds(1000000 / rate);
                    std::this_thread::sleep_until(next);
                }
            }
        });
        producer.join();
        // The stream is stopped only after the producer has been joined, so no offer overlaps the
        // stop.
        stream.Stop();

        // Rates divide by the nominal 2 s run, not by the measured time.
        const double seconds = kRunMs / 1000.0;
        state.counters["offered_fps"] = offered / seconds;
        state.counters["delivered_fps"] = counter.delivered / seconds;
        state.counters["refusals"] = g_refusals.load();
        state.counters["bytes_copied_per_frame"] = offered ? double(copied) / offered.load() : 0.0;
    }
}

} // namespace

// One iteration each at 30, 60 and unpaced; real time is reported because the work runs on other
// threads.
BENCHMARK(BM_ProducerThread)
    ->Arg(30)
    ->Arg(60)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    // Installed before any benchmark runs, so refusals logged at warning level reach the counter
    // from the first frame.
    TraceLog::Create(kTraceWarning, [](const char* line) {
        if (std::strstr(line, "too old") || std::strstr(line, "too many")
            || std::strstr(line, "into the future"))
            ++g_refusals;
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
