// The watching path at 1920x1080: pictures offered at 60 fps to a shown render widget,
// and the time of each stage on its own.
#include "D3D9Channel.h"
#include "I420VideoFrame.h"
#include "RenderSurface.h"
#include "Trace.h"
#include "TraceLog.h"
#include "VideoRenderDirect3D9.h"
#include "VokGLVideoRender.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kHalf = kWidth / 2;
// Packed chroma of 960 columns by 540 rows, 518400 bytes per plane.
constexpr int kChroma = kHalf * kHeight / 2;

// Raised by the trace sink in main for each line announcing that a frame reached the screen.
std::atomic<int> g_presented{0};

struct Planes
{
    std::vector<uint8_t> y = std::vector<uint8_t>(kWidth * kHeight, 120);
    std::vector<uint8_t> u = std::vector<uint8_t>(kChroma, 100);
    std::vector<uint8_t> v = std::vector<uint8_t>(kChroma, 150);
};

void fill(webrtc::I420VideoFrame& frame, const Planes& p)
{
    frame.CreateFromPlanes(kWidth * kHeight, p.y.data(), kChroma, p.u.data(), kChroma, p.v.data(),
                           kWidth, kHeight, kWidth, kHalf, kHalf);
}

void BM_OfferedAt60(benchmark::State& state)
{
    const Planes planes;
    for (auto _ : state) {
        Vok::VokGLVideoRender widget;
        widget.resize(kWidth, kHeight);
        widget.show();
        // The first picture on the GUI thread makes the render module.
        widget.setYUVData(planes.y.data(), planes.u.data(), planes.v.data(), kWidth, kHeight);
        QApplication::processEvents();
        // Reset after the first picture has been processed, so the warm-up frame is not counted.
        g_presented = 0;

        std::atomic<bool> run{true};
        std::atomic<long long> feedNs{0};
        std::atomic<int> offered{0};
        std::thread producer([&] {
            auto next = std::chrono::steady_clock::now();
            while (run) {
                const auto start = std::chrono::steady_clock::now();
                widget.setYUVData(planes.y.data(), planes.u.data(), planes.v.data(), kWidth,
                                  kHeight);
                // Only the setYUVData call is timed; the total divided by the offered count gives
                // setYUVData_us.
                feedNs += std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::steady_clock::now() - start)
                              .count();
                ++offered;
                // 1000000 / 60 truncates to 16666 us, so the offer rate runs slightly above 60.
                next += std::chrono::microseconds(1000000 / 60);
                std::this_thread::sleep_until(next);
            }
        });
        QElapsedTimer timer;
        timer.start();
        // The GUI thread paints whenever a presented picture is announced.
        while (timer.elapsed() < 3000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        run = false;
        producer.join();
        // Rates divide by the span measured by the same timer that bounded the painting loop.
        const double seconds = timer.elapsed() / 1000.0;
        state.counters["offered_fps"] = offered / seconds;
        state.counters["presented_fps"] = g_presented / seconds;
        state.counters["setYUVData_us"] = offered ? feedNs / 1000.0 / offered : 0.0;
    }
}

void BM_StageCopyIntoFrame(benchmark::State& state)
{
    const Planes planes;
    // The one frame is reused across iterations, so the timing covers copying the planes into it.
    webrtc::I420VideoFrame frame;
    for (auto _ : state)
        fill(frame, planes);
}

void BM_StageConvertIntoTexture(benchmark::State& state)
{
    const Planes planes;
    webrtc::I420VideoFrame frame;
    fill(frame, planes);
    RenderSurface surface;
    surface.setClientSize(QSize(kWidth, kHeight));
    // The lock and the surface are declared before the channel, so they are destroyed after it.
    CriticalSectionLock lock;
    D3D9Channel channel(lock, &surface);
    for (auto _ : state) {
        channel.RenderFrame(1, frame);
        channel.RenderOffFrame();
    }
}

void BM_StageComposeAndPresent(benchmark::State& state)
{
    const Planes planes;
    webrtc::I420VideoFrame frame;
    fill(frame, planes);
    RenderSurface surface;
    surface.setClientSize(QSize(kWidth, kHeight));
    surface.setRefreshRate(2); // keeps the renderer's own present thread mostly idle
    VideoRenderDirect3D9 renderer(&surface, false);
    renderer.Init();
    renderer.SetKeepAspectRatio(1);
    auto* channel = static_cast<D3D9Channel*>(renderer.AddIncomingRenderStream(1, 0, 0, 0, 1, 1));
    for (auto _ : state) {
        // Feeding the channel is kept out of the timing, so only UpdateRenderSurface is measured.
        state.PauseTiming();
        channel->RenderFrame(1, frame);
        state.ResumeTiming();
        renderer.UpdateRenderSurface();
    }
}

void BM_StagePaintPresented(benchmark::State& state)
{
    RenderSurface surface;
    // The back buffer is filled and presented once before the loop, so each iteration measures
    // only painting the presented picture into a 1920x1080 RGB32 image.
    QImage& back = surface.backBuffer(QSize(kWidth, kHeight));
    back.fill(Qt::darkGray);
    surface.present();
    QImage target(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        // A new painter on each iteration, ended when it goes out of scope.
        QPainter painter(&target);
        surface.paint(painter, target.rect());
    }
}

} // namespace

// The offered-rate run is a single real-time iteration; the stages repeat as often as the library
// chooses and report in microseconds.
BENCHMARK(BM_OfferedAt60)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StageCopyIntoFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StageConvertIntoTexture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StageComposeAndPresent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StagePaintPresented)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Widgets need the application object, so it is made before any benchmark runs.
    QApplication app(argc, argv);
    // The sink takes trace lines at kTraceStream level, which is where it matches the present
    // announcement.
    TraceLog::Create(kTraceStream, [](const char* line) {
        if (std::strstr(line, "Frame has been rendered to the screen."))
            ++g_presented;
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
