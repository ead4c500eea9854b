// Watching a projected screen as large as the X server's: frames enter through the render
// callback the engine gave the media stand-in, go through the conference SDK's frame
// cache, the meeting service SDK and the application's callback into a shown render
// widget, and on to the X server. A thread of the benchmark calls that callback as the
// media core's thread would, so none of the stand-in's own work is counted. The windows
// draw with the CPU, as the program's do. Measured in one run, against references taken
// in the same run:
// - the CPU time per shown frame of the whole process and of the X server, less what both
//   spend with nothing to show, against the lean sink: each frame converted by libyuv into
//   a shared-memory image, put into a window with XShmPutImage, and XSync; where the widget
//   is smaller than the frame, the sink is too and scales each converted frame with
//   libyuv's bilinear ARGB scale, the picture the widget shows (the benchmark's label says
//   which);
// - the time from handing a frame in until its picture is on the X server's screen,
//   against the same for the lean sink;
// - heap allocations per shown frame, and the lean sink's;
// - apart: the CPU of each kind of thread of the path, one libyuv I420->ARGB conversion
//   of the same frame (in a loop over one frame, and at the path's pace over new frames),
//   the least this path must spend (two copies of the frame, the SDK's frame cache and the
//   widget's queue, and its conversion) and one paint of a plain widget of the same size.
// Run it on a server of each size the figures are given for (DISPLAY picks it).
#include "AllocationCounter.h"
#include "BenchmarkHelpers.h"
#include "CallServerHarness.h"
#include "I420Frames.h"
#include "LeanSink.h"
#include "LocalConference.h"
#include "Medalo.h"
#include "MedaloHarness.h"
#include "MeetingObject.h"
#include "PlainShmRead.h"
#include "RenderSurface.h"
#include "VokGLVideoRender.h"
#include "VokPaasRestfulInfo.h"
#include "VokPaasSDKCallBack.h"
#include "VokSdk.h"
#include "XwdFramebuffer.h"

#include <benchmark/benchmark.h>
#include <libyuv/convert_argb.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using BenchmarkHelpers::cpuMs;
using BenchmarkHelpers::runEventLoop;
using BenchmarkHelpers::threadCpuMs;
using BenchmarkHelpers::waitFor;

constexpr int kProjector = 7;
constexpr int kFramesPerSecond = 30;
constexpr int kMeasuredMs = 6000;
// More than the SDK's frame cache keeps (six), so all its buffers exist.
constexpr int kWarmUpFrames = 12;
// Each frame is one grey; the grey on the screen tells which frame got there.
constexpr int kGreys = 12;
constexpr std::array<uint8_t, kGreys> kLumas = {20,  36,  52,  68,  84,  100,
                                                116, 132, 148, 164, 180, 196};

using Clock = std::chrono::steady_clock;

int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// The red value libyuv gives a grey of this luma.
int redOf(uint8_t luma)
{
    const uint8_t y[4] = {luma, luma, luma, luma};
    const uint8_t chroma = 128;
    uint8_t argb[16];
    libyuv::I420ToARGB(y, 2, &chroma, 1, &chroma, 1, argb, 8, 2, 2);
    return argb[2];
}

// When each grey was last handed to the path or the sink.
struct HandedTimes
{
    void note(uint8_t luma)
    {
        const auto grey = std::find(kLumas.begin(), kLumas.end(), luma);
        if (grey != kLumas.end())
            atNs[size_t(grey - kLumas.begin())] = nowNs();
    }
    std::array<std::atomic<int64_t>, kGreys> atNs{};
};

// The application: hands every projected frame to the render widget.
class Watcher : public VokPaas::VokPaasSDKCallBack
{
public:
    void onOpenConferenceSuccessed() override { opened = true; }
    void onShareDataRecieved(int, unsigned char* y, unsigned char* u, unsigned char* v, int width,
                             int height) override
    {
        widget->setYUVData(y, u, v, width, height);
    }

    std::atomic<bool> opened{false};
    Vok::VokGLVideoRender* widget = nullptr;
};

// Watches one pixel of the screen in the X server's framebuffer and takes, for each new
// grey, the time since that frame was handed in.
class ScreenWatcher
{
public:
    ScreenWatcher(const QPoint& pixel, const HandedTimes& handed)
        : m_pixel(pixel)
        , m_handed(handed)
    {
        for (int i = 0; i < kGreys; ++i)
            m_reds[size_t(i)] = redOf(kLumas[size_t(i)]);
        m_thread = std::thread([this] { run(); });
    }

    ~ScreenWatcher() { finish(); }

    // Stops watching; the figures below are complete afterwards.
    void finish()
    {
        m_run = false;
        if (m_thread.joinable())
            m_thread.join();
    }

    std::vector<double> latenciesMs;

private:
    void run()
    {
        AllocationCounter::IgnoreThisThread notCounted;
        int lastGrey = -1;
        while (m_run) {
            const QImage shown = XwdFramebuffer::read(QRect(m_pixel, QSize(1, 1)));
            const int64_t seenAt = nowNs();
            if (!shown.isNull()) {
                const int grey = nearestGrey(qRed(shown.pixel(0, 0)));
                if (grey != lastGrey) {
                    const int64_t handedAt = m_handed.atNs[size_t(grey)];
                    if (lastGrey >= 0 && handedAt > 0)
                        latenciesMs.push_back(double(seenAt - handedAt) / 1.0e6);
                    lastGrey = grey;
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }

    int nearestGrey(int red) const
    {
        int best = 0;
        for (int i = 1; i < kGreys; ++i) {
            if (std::abs(m_reds[size_t(i)] - red) < std::abs(m_reds[size_t(best)] - red))
                best = i;
        }
        return best;
    }

    QPoint m_pixel;
    const HandedTimes& m_handed;
    std::array<int, kGreys> m_reds{};
    std::atomic<bool> m_run{true};
    std::thread m_thread;
};

// CPU time of each thread of the process so far, in milliseconds, with its name.
struct ThreadTime
{
    std::string name;
    double ms = 0;
};

std::map<pid_t, ThreadTime> threadTimes()
{
    std::map<pid_t, ThreadTime> times;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& entry : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks.filePath(entry + QStringLiteral("/schedstat")));
        QFile comm(tasks.filePath(entry + QStringLiteral("/comm")));
        if (!schedstat.open(QIODevice::ReadOnly) || !comm.open(QIODevice::ReadOnly))
            continue;
        ThreadTime& time = times[pid_t(entry.toInt())];
        time.ms = QString::fromLatin1(schedstat.readAll()).section(' ', 0, 0).toDouble() / 1.0e6;
        time.name = comm.readAll().trimmed().toStdString();
    }
    return times;
}

// What each kind of thread spent between two readings.
struct ThreadSpending
{
    double gui = 0;
    double stream = 0;
    double others = 0;
};

ThreadSpending spending(const std::map<pid_t, ThreadTime>& before,
                        const std::map<pid_t, ThreadTime>& after)
{
    ThreadSpending spent;
    for (const auto& [tid, time] : after) {
        const auto old = before.find(tid);
        const double ms = time.ms - (old == before.end() ? 0.0 : old->second.ms);
        if (tid == getpid())
            spent.gui += ms;
        else if (time.name == "IncomingVideoSt")
            spent.stream += ms;
        else
            spent.others += ms;
    }
    return spent;
}

// What the process and the X server spent and the process allocated while the GUI
// thread ran its event loop for a while.
struct Spent
{
    double processMs = 0;
    double serverMs = 0;
    double elapsedMs = 0;
    long long allocations = 0;
    ThreadSpending threads;
};

Spent spentWhile(const BenchmarkHelpers::ProcessCpuClock& server, int ms,
                 const std::function<void(int)>& during)
{
    const auto threadsBefore = threadTimes();
    const double processBefore = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    const double serverBefore = server.ms();
    QElapsedTimer clock;
    clock.start();
    AllocationCounter::start();
    during(ms);
    Spent spent;
    spent.allocations = AllocationCounter::stop();
    spent.elapsedMs = double(clock.nsecsElapsed()) / 1.0e6;
    spent.processMs = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processBefore;
    spent.serverMs = server.ms() - serverBefore;
    spent.threads = spending(threadsBefore, threadTimes());
    return spent;
}

// A plain widget that paints one picture of its size: the reference paint.
class PaintedWidget : public QWidget
{
public:
    explicit PaintedWidget(const QImage& picture)
        : QWidget(nullptr, Qt::FramelessWindowHint)
        , m_picture(picture)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(rect(), m_picture);
    }

private:
    QImage m_picture;
};

// One conversion and one copy of a frame as the path meets them: a new frame at the
// path's pace, into pictures and copies used in turn, as the render widget's buffers
// and the SDK's frame cache are.
struct PacedReference
{
    double conversionMs = 0;
    double copyMs = 0;
};

PacedReference pacedReference(std::vector<std::vector<unsigned char>>& frames, const QSize& size)
{
    std::vector<std::vector<unsigned char>> copies(6, std::vector<unsigned char>(frames[0].size()));
    std::vector<QImage> pictures(RenderSurface::kBufferCount, QImage(size, QImage::Format_RGB32));
    const int rounds = 3 * kFramesPerSecond;
    PacedReference reference;
    auto next = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        std::vector<unsigned char>& frame = frames[size_t(i) % frames.size()];
        std::vector<unsigned char>& copy = copies[size_t(i) % copies.size()];
        QImage& picture = pictures[size_t(i) % pictures.size()];
        const double start = threadCpuMs();
        std::memcpy(copy.data(), frame.data(), frame.size());
        const double copied = threadCpuMs();
        I420Frames::toArgb(I420Frames::Planes(frame, size.width(), size.height()), picture);
        reference.copyMs += copied - start;
        reference.conversionMs += threadCpuMs() - copied;
        next += std::chrono::microseconds(1000000 / kFramesPerSecond);
        std::this_thread::sleep_until(next);
    }
    reference.copyMs /= rounds;
    reference.conversionMs /= rounds;
    return reference;
}

double paintMs(const QImage& picture, const QSize& size)
{
    PaintedWidget widget(picture);
    widget.setGeometry(QRect(QPoint(0, 0), size));
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        return 0;
    const int paints = 20;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < paints; ++i)
        widget.repaint();
    return double(clock.nsecsElapsed()) / 1.0e6 / paints;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

// The widget at its place, as the share overlay watches full screen (a window of its
// own) or as the in-meeting window has it (in a window of the screen's size).
struct ShownWidget
{
    ShownWidget(std::shared_ptr<RenderSurface> surface, const QRect& place, bool inWindow)
    {
        if (inWindow) {
            window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
            window->setGeometry(QGuiApplication::primaryScreen()->geometry());
            widget = new Vok::VokGLVideoRender(std::move(surface), nullptr, window.get());
            widget->setGeometry(place);
        } else {
            window = std::make_unique<Vok::VokGLVideoRender>(std::move(surface), nullptr, nullptr,
                                                             Qt::FramelessWindowHint);
            widget = static_cast<Vok::VokGLVideoRender*>(window.get());
            widget->setGeometry(place);
        }
        window->show();
    }
    std::unique_ptr<QWidget> window;
    Vok::VokGLVideoRender* widget = nullptr;
};

void BM_WatchPath(benchmark::State& state)
{
    // Frames of the screen's own size, into a widget as large or 5 pixels in from each
    // edge (as the share overlay has it), where the picture is scaled.
    const QSize frameSize = QGuiApplication::primaryScreen()->size();
    const int inset = int(state.range(0));
    const bool inWindow = state.range(1) != 0;
    const QRect place = QRect(QPoint(0, 0), frameSize).adjusted(inset, inset, -inset, -inset);
    CallServerHarness::reset();
    MedaloHarness::reset();
    CallServerHarness::addTerminal({kProjector, "Projector", false, false, false, false});
    CallServerHarness::remoteShareStart(kProjector);

    auto surface = std::make_shared<RenderSurface>();
    ShownWidget shown(surface, place, inWindow);
    Vok::VokGLVideoRender& widget = *shown.widget;
    PlainShmRead connection;
    BenchmarkHelpers::ProcessCpuClock server(connection.serverProcess());
    if (!QTest::qWaitForWindowExposed(shown.window.get()) || !server.isOpen()) {
        state.SkipWithError("the render widget did not show");
        return;
    }

    Watcher watcher;
    watcher.widget = &widget;
    VokPaas::VokPaasRestfulInfo table;
    VokPaas::MeetingObject meeting(&table);
    meeting.setCallBack(&watcher);
    if (!LocalConference::open()
        || !waitFor(
            [&] { return watcher.opened && Vok::VokSdk::instance()->projectorId() == kProjector; },
            10000)) {
        state.SkipWithError("the conference did not open with a projector");
        return;
    }
    // The first frames have the widget make its render module on the GUI thread; the
    // frame cache and the stream's pool then hold all the buffers they keep.
    const std::vector<unsigned char> first = I420Frames::grey(frameSize.width(), frameSize.height(),
                                                              kLumas[0]);
    if (!waitFor(
            [&] {
                MedaloHarness::injectFrame(kProjector, MEDIA_RENDER_SHARE, frameSize.width(),
                                           frameSize.height(), first);
                return surface->presentCount() >= 3
                       && MedaloHarness::state().framesRendered > kWarmUpFrames;
            },
            10000)) {
        state.SkipWithError("no picture was presented");
        return;
    }
    if (!surface->presentsToWindow()) {
        state.SkipWithError("pictures do not go straight into the window here");
        return;
    }

    std::vector<std::vector<unsigned char>> greys;
    for (uint8_t luma : kLumas)
        greys.push_back(I420Frames::grey(frameSize.width(), frameSize.height(), luma));
    const int frames = kFramesPerSecond * kMeasuredMs / 1000;
    const MediaCoreRenderCallback render = MedaloHarness::state().talkParam.render;
    HandedTimes handed;
    // Frames through the path or into the sink, at the path's pace; the feeding thread's
    // allocations are the benchmark's.
    auto feedPath = [&](int ms) {
        I420Frames::Feeder feeder(greys, frameSize.width(), frameSize.height(), frames,
                                  kFramesPerSecond, [&](const I420Frames::Planes& f) {
                                      handed.note(f.y[0]);
                                      render(kProjector, MEDIA_RENDER_SHARE, f.y, f.u, f.v, f.width,
                                             f.height);
                                  });
        runEventLoop(ms + 200);
        feeder.finish();
        runEventLoop(100);
    };
    const QPoint centre = widget.mapToGlobal(widget.rect().center());
    for (auto _ : state) {
        // With nothing to show, for as long as the frames are given below.
        const Spent idle = spentWhile(server, kMeasuredMs + 300, [](int ms) { runEventLoop(ms); });
        const uint64_t presentedBefore = surface->presentCount();
        const Spent path = spentWhile(server, kMeasuredMs, feedPath);
        const double shown = double(surface->presentCount() - presentedBefore);
        std::vector<double> pathLatencies;
        {
            ScreenWatcher screen(centre, handed);
            feedPath(kMeasuredMs);
            screen.finish();
            pathLatencies = screen.latenciesMs;
        }

        // The lean sink, over the widget, at the widget's place and size: where the
        // picture is scaled, the sink scales it too.
        Spent lean;
        std::vector<double> leanLatencies;
        {
            LeanSink sink(place, frameSize);
            state.SetLabel(sink.scales() ? "lean sink: libyuv I420->ARGB at the frame's size, "
                                           "then libyuv bilinear ARGB scale to the widget's"
                                         : "lean sink: libyuv I420->ARGB at the frame's size");
            if (!sink.isOpen()) {
                state.SkipWithError("the lean sink did not open");
                return;
            }
            auto feedSink = [&](int ms) {
                I420Frames::Feeder feeder(greys, frameSize.width(), frameSize.height(), frames,
                                          kFramesPerSecond, [&](const I420Frames::Planes& f) {
                                              handed.note(f.y[0]);
                                              sink.show(f.y, f.u, f.v);
                                          });
                runEventLoop(ms + 200);
                feeder.finish();
                runEventLoop(100);
            };
            lean = spentWhile(server, kMeasuredMs, feedSink);
            ScreenWatcher screen(centre, handed);
            feedSink(kMeasuredMs);
            screen.finish();
            leanLatencies = screen.latenciesMs;
        }

        // The references, in the same run.
        QImage picture(frameSize, QImage::Format_RGB32);
        const double conversion = I420Frames::warmConversionMs(
            I420Frames::Planes(greys[5], frameSize.width(), frameSize.height()), picture);
        const PacedReference paced = pacedReference(greys, frameSize);
        const double paint = paintMs(picture, place.size());
        // The path copies each frame twice before it is converted: into the SDK's frame
        // cache and into the render widget's queue.
        const double floor = 2 * paced.copyMs + paced.conversionMs;

        auto perShown = [shown](double ms) { return shown > 0 ? ms / shown : 0.0; };
        auto lessIdle = [&idle](const Spent& busy, double busyMs, double idleMs) {
            return std::max(0.0, busyMs - idleMs * busy.elapsedMs / idle.elapsedMs);
        };
        const double pathProcess = lessIdle(path, path.processMs, idle.processMs);
        const double pathServer = lessIdle(path, path.serverMs, idle.serverMs);
        const double leanProcess = lessIdle(lean, lean.processMs, idle.processMs);
        const double leanServer = lessIdle(lean, lean.serverMs, idle.serverMs);
        const double pathPerFrame = perShown(pathProcess + pathServer);
        const double leanPerFrame = (leanProcess + leanServer) / frames;
        const double pathLatency = percentile(pathLatencies, 0.5);
        const double leanLatency = percentile(leanLatencies, 0.5);
        state.counters["width"] = frameSize.width();
        state.counters["height"] = frameSize.height();
        state.counters["frames_given"] = frames;
        state.counters["frames_shown"] = shown;
        state.counters["cpu_ms_per_shown_frame"] = pathPerFrame;
        state.counters["cpu_ms_process_per_shown_frame"] = perShown(pathProcess);
        state.counters["cpu_ms_x_server_per_shown_frame"] = perShown(pathServer);
        state.counters["lean_cpu_ms_per_frame"] = leanPerFrame;
        state.counters["lean_cpu_ms_process_per_frame"] = leanProcess / frames;
        state.counters["lean_cpu_ms_x_server_per_frame"] = leanServer / frames;
        state.counters["cpu_ratio_to_lean_sink"] = leanPerFrame > 0 ? pathPerFrame / leanPerFrame
                                                                    : 0.0;
        state.counters["latency_ms_median"] = pathLatency;
        state.counters["latency_ms_p90"] = percentile(pathLatencies, 0.9);
        state.counters["lean_latency_ms_median"] = leanLatency;
        state.counters["latency_ratio_to_lean_sink"] = leanLatency > 0 ? pathLatency / leanLatency
                                                                       : 0.0;
        state.counters["latency_samples"] = double(pathLatencies.size());
        state.counters["allocations_while_shown"] = double(path.allocations);
        state.counters["allocations_while_idle"] = double(idle.allocations);
        state.counters["allocations_per_shown_frame"] = perShown(
            std::max(0.0, double(path.allocations - idle.allocations)));
        state.counters["lean_allocations_per_frame"] = double(lean.allocations) / frames;
        state.counters["cpu_ms_stream_thread"] = perShown(path.threads.stream);
        state.counters["cpu_ms_gui_thread"] = perShown(path.threads.gui);
        state.counters["cpu_ms_other_threads"] = perShown(path.threads.others);
        state.counters["i420_to_argb_ms"] = conversion;
        state.counters["i420_to_argb_paced_ms"] = paced.conversionMs;
        state.counters["copy_paced_ms"] = paced.copyMs;
        state.counters["cpu_ratio_to_two_copies_and_conversion"] = floor > 0 ? pathPerFrame / floor
                                                                             : 0.0;
        state.counters["one_paint_ms"] = paint;
    }

    meeting.exitMeeting();
    waitFor([] { return Vok::VokSdk::instance()->projectorId() == 0; }, 10000);
}

} // namespace

// Arguments: the inset of the widget from the screen's edges, and whether it lies in a
// window of its own (0) or in a window of the screen's size (1).
BENCHMARK(BM_WatchPath)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({5, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    // As the program has it: the windows draw with the CPU.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    return BenchmarkHelpers::runWithApplication(argc, argv);
}
