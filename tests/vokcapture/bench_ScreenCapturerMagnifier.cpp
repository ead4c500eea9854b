// The excluding capture with two windows left out, measured in one run beside two
// references on the same screen: a plain shared-memory read of the root (the floor)
// and QScreen::grabWindow (the caller's fallback). Prints mean and median times, their
// ratios and heap allocations per capture; asserts nothing. Needs an X server; run it
// once per screen size (DISPLAY=:N.S picks the screen; scripts/bench-capture-sizes runs
// it on 1280x720, 1920x1080 and 3840x2160).
#include "AllocationCounter.h"
#include "BenchmarkHelpers.h"
#include "PlainShmRead.h"
#include "RecordingCallback.h"
#include "ScreenCapturerMagnifier.h"
#include "SolidWindow.h"

#include <QElapsedTimer>
#include <QScreen>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Does nothing with the picture, so only the capture is measured.
class DiscardingCallback : public ScreenCapturer::Callback
{
public:
    void onCaptured(const uint8_t*, const CaptureBitmapHeader&) override { ++captures; }
    void onCaptureFallback(const QRect&) override { ++fallbacks; }
    int captures = 0;
    int fallbacks = 0;
};

// Milliseconds per call of work, over count calls; each call's own time is added to
// times, which has room for it.
double msPerCall(const std::function<void()>& work, int count, std::vector<double>& times)
{
    QElapsedTimer clock;
    double total = 0;
    for (int i = 0; i < count; ++i) {
        clock.start();
        work();
        const double ms = double(clock.nsecsElapsed()) / 1.0e6;
        times.push_back(ms);
        total += ms;
    }
    return total / count;
}

// The middle of the times: on a loaded machine the calls that waited for a processor
// move the mean, hardly the median.
double median(std::vector<double> times)
{
    if (times.empty())
        return 0;
    const auto middle = times.begin() + std::ptrdiff_t(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    return *middle;
}

void BM_CaptureExcludingTwoWindowsAgainstReferences(benchmark::State& state)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int w = screen.width();
    const int h = screen.height();
    auto below = showSolidWindow(Qt::blue, screen);
    auto first = showSolidWindow(Qt::red, QRect(w / 20, h / 10, w * 5 / 16, h * 10 / 27));
    auto second = showSolidWindow(Qt::green,
                                  QRect(w * 15 / 32, h * 25 / 54, w * 5 / 16, h * 10 / 27));
    if (!below || !first || !second) {
        state.SkipWithError("windows not exposed");
        return;
    }
    DiscardingCallback callback;
    ScreenCapturerMagnifier capturer;
    PlainShmRead plain;
    if (!capturer.Start(&callback) || !plain.read()) {
        state.SkipWithError("capture could not start");
        return;
    }
    capturer.appendExcludedWindow(first->windowHandle()->winId());
    capturer.appendExcludedWindow(second->windowHandle()->winId());
    QScreen* qscreen = QGuiApplication::primaryScreen();
    // The first two set everything up: while the first one's picture is held, the second
    // capture makes the other buffer of the pair steady capturing takes turns with.
    capturer.Capture(screen);
    capturer.Capture(screen);

    const int rounds = 5;
    const int perRound = 20;
    double plainMs = 0, captureMs = 0, grabMs = 0;
    std::vector<double> plainTimes, captureTimes, grabTimes;
    for (std::vector<double>* times : {&plainTimes, &captureTimes, &grabTimes})
        times->reserve(size_t(rounds * perRound));
    long long allocations = 0;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            plainMs += msPerCall([&] { plain.read(); }, perRound, plainTimes);
            AllocationCounter::start();
            captureMs += msPerCall([&] { capturer.Capture(screen); }, perRound, captureTimes);
            allocations += AllocationCounter::stop();
            grabMs += msPerCall(
                [&] { benchmark::DoNotOptimize(qscreen->grabWindow(0).toImage().constBits()); },
                perRound / 4, grabTimes);
        }
    }
    if (callback.fallbacks != 0)
        state.SkipWithError("a capture fell back");
    plainMs /= rounds;
    captureMs /= rounds;
    grabMs /= rounds;
    state.counters["width"] = w;
    state.counters["height"] = h;
    state.counters["plain_shm_ms"] = plainMs;
    state.counters["capture_ms"] = captureMs;
    state.counters["grabWindow_ms"] = grabMs;
    state.counters["capture_per_plain"] = captureMs / plainMs;
    state.counters["grabWindow_per_capture"] = grabMs / captureMs;
    state.counters["allocations_per_capture"] = double(allocations) / (rounds * perRound);
    const double plainMedian = median(plainTimes);
    const double captureMedian = median(captureTimes);
    state.counters["plain_shm_median_ms"] = plainMedian;
    state.counters["capture_median_ms"] = captureMedian;
    state.counters["grabWindow_median_ms"] = median(grabTimes);
    state.counters["capture_per_plain_medians"] = captureMedian / plainMedian;
    state.counters["grabWindow_per_capture_medians"] = median(grabTimes) / captureMedian;
}

} // namespace

BENCHMARK(BM_CaptureExcludingTwoWindowsAgainstReferences)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return BenchmarkHelpers::runWithApplication(argc, argv);
}
