// Captures per second of the excluding capturer with two windows left out, beside the
// caller's plain grab of the root window. Needs an X server (Xvfb 1920x1080x24).
#include "RecordingCallback.h"
#include "ScreenCapturerMagnifier.h"
#include "SolidWindow.h"

#include <QApplication>
#include <QScreen>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Each iteration counts as one item, and captures_per_s is a rate counter, so the benchmark
// library divides the iteration count by the elapsed time, which is wall time under UseRealTime.
void setCounters(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations());
    state.counters["captures_per_s"] = benchmark::Counter(double(state.iterations()),
                                                          benchmark::Counter::kIsRate);
}

void BM_CaptureExcludingTwoWindows(benchmark::State& state)
{
    // The blue window covers 1920x1080 from the origin, which is the whole screen on the Xvfb size
    // named above, so the bare desktop never shows through.
    auto below = showSolidWindow(Qt::blue, QRect(0, 0, 1920, 1080));
    auto first = showSolidWindow(Qt::red, QRect(100, 100, 600, 400));
    auto second = showSolidWindow(Qt::green, QRect(900, 500, 600, 400));
    if (!below || !first || !second) {
        state.SkipWithError("windows not exposed");
        return;
    }
    RecordingCallback callback;
    ScreenCapturerMagnifier capturer;
    if (!capturer.Start(&callback)) {
        state.SkipWithError("capturer did not start");
        return;
    }
    capturer.appendExcludedWindow(first->winId());
    capturer.appendExcludedWindow(second->winId());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    capturer.Capture(screen); // the first one waits for the windows to be redirected
    // Reset so that only the timed captures are checked against the iteration count below; any
    // capture that does not reach the callback leaves it short.
    callback.captures = 0;
    for (auto _ : state) {
        capturer.Capture(screen);
        // Keeps the compiler from treating the captured picture as unused.
        benchmark::DoNotOptimize(callback.picture.constBits());
    }
    if (callback.captures != int(state.iterations()))
        state.SkipWithError("a capture fell back");
    setCounters(state);
}

void BM_PlainRootGrab(benchmark::State& state)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    for (auto _ : state) {
        // Converting to a QImage each time counts the conversion a caller would need to reach the
        // pixels.
        const QImage image = screen->grabWindow(0).toImage();
        benchmark::DoNotOptimize(image.constBits());
    }
    setCounters(state);
}

} // namespace

BENCHMARK(BM_CaptureExcludingTwoWindows)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_PlainRootGrab)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv)
{
    // QApplication takes out the options it recognises first, so benchmark::Initialize reads only
    // what is left in argv.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
