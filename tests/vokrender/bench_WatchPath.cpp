// Watching a projected 1920x1080 screen: frames enter through the render callback the
// engine gave the media stand-in, go through the conference SDK's frame cache, the
// meeting service SDK and the application's callback into a shown render widget, and
// on to the X server. A thread of the benchmark calls that callback as the media core's
// thread would, so none of the stand-in's own work is counted. Measured in one run,
// against references taken in the same run:
// - CPU per shown frame on every thread but the GUI thread (reported apart: it takes no
//   part) and the screen watcher, against one libyuv I420->ARGB conversion of the same
//   frame, both in a loop over one frame (all in the cache) and at the path's pace over
//   new frames (as the path meets them), and against the least this path must spend:
//   two copies of the frame (the SDK's frame cache, the widget's queue) and its
//   conversion;
// - the time from setYUVData until the picture is on the X server, against one paint of
//   a plain widget of the same size;
// - heap allocations per shown frame.
#include "AllocationCounter.h"
#include "BenchmarkHelpers.h"
#include "CallServerHarness.h"
#include "I420Frames.h"
#include "LocalConference.h"
#include "Medalo.h"
#include "MedaloHarness.h"
#include "MeetingObject.h"
#include "RenderSurface.h"
#include "VokGLVideoRender.h"
#include "VokPaasRestfulInfo.h"
#include "VokPaasSDKCallBack.h"
#include "VokSdk.h"

#include <benchmark/benchmark.h>
#include <libyuv/convert_argb.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTest>

#include "XwdFramebuffer.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using BenchmarkHelpers::runEventLoop;
using BenchmarkHelpers::threadCpuMs;
using BenchmarkHelpers::waitFor;

constexpr int kFrameWidth = 1920;
constexpr int kFrameHeight = 1080;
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

std::vector<unsigned char> greyFrame(uint8_t luma)
{
    return I420Frames::grey(kFrameWidth, kFrameHeight, luma);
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

// The application: hands every projected frame to the render widget, noting when.
class Watcher : public VokPaas::VokPaasSDKCallBack
{
public:
    void onOpenConferenceSuccessed() override { opened = true; }
    void onShareDataRecieved(int, unsigned char* y, unsigned char* u, unsigned char* v, int width,
                             int height) override
    {
        const auto grey = std::find(kLumas.begin(), kLumas.end(), y[0]);
        if (grey != kLumas.end())
            handedAtNs[size_t(grey - kLumas.begin())] = nowNs();
        widget->setYUVData(y, u, v, width, height);
    }

    std::atomic<bool> opened{false};
    Vok::VokGLVideoRender* widget = nullptr;
    std::array<std::atomic<int64_t>, kGreys> handedAtNs{};
};

// Watches one pixel of the screen in the X server's framebuffer and takes, for each new
// grey, the time since that frame was handed to the widget.
class ScreenWatcher
{
public:
    ScreenWatcher(const QPoint& pixel, Watcher& watcher)
        : m_pixel(pixel)
        , m_watcher(watcher)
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
    std::atomic<pid_t> tid{0};

private:
    void run()
    {
        AllocationCounter::IgnoreThisThread notCounted;
        tid = pid_t(syscall(SYS_gettid));
        int lastGrey = -1;
        while (m_run) {
            const QImage shown = XwdFramebuffer::read(QRect(m_pixel, QSize(1, 1)));
            const int64_t seenAt = nowNs();
            if (!shown.isNull()) {
                const int red = qRed(shown.pixel(0, 0));
                const int grey = nearestGrey(red);
                if (grey != lastGrey) {
                    const int64_t handedAt = m_watcher.handedAtNs[size_t(grey)];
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
    Watcher& m_watcher;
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
    double screen = 0;
    double stream = 0;
    double others = 0;
};

ThreadSpending spending(const std::map<pid_t, ThreadTime>& before,
                        const std::map<pid_t, ThreadTime>& after, pid_t screen)
{
    ThreadSpending spent;
    for (const auto& [tid, time] : after) {
        const auto old = before.find(tid);
        const double ms = time.ms - (old == before.end() ? 0.0 : old->second.ms);
        if (tid == getpid())
            spent.gui += ms;
        else if (tid == screen)
            spent.screen += ms;
        else if (time.name == "IncomingVideoSt")
            spent.stream += ms;
        else
            spent.others += ms;
    }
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

PacedReference pacedReference()
{
    std::vector<std::vector<unsigned char>> frames;
    for (uint8_t luma : kLumas)
        frames.push_back(greyFrame(luma));
    std::vector<std::vector<unsigned char>> copies(6, std::vector<unsigned char>(frames[0].size()));
    std::vector<QImage> pictures(RenderSurface::kBufferCount,
                                 QImage(kFrameWidth, kFrameHeight, QImage::Format_RGB32));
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
        I420Frames::toArgb(I420Frames::Planes(frame, kFrameWidth, kFrameHeight), picture);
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

void BM_WatchPath(benchmark::State& state)
{
    const QSize widgetSize(int(state.range(0)), int(state.range(1)));
    CallServerHarness::reset();
    MedaloHarness::reset();
    CallServerHarness::addTerminal({kProjector, "Projector", false, false, false, false});
    CallServerHarness::remoteShareStart(kProjector);

    auto surface = std::make_shared<RenderSurface>();
    Vok::VokGLVideoRender widget(surface, nullptr, nullptr, Qt::FramelessWindowHint);
    widget.setGeometry(QRect(QPoint(0, 0), widgetSize));
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget)) {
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
    const std::vector<unsigned char> first = greyFrame(kLumas[0]);
    if (!waitFor(
            [&] {
                MedaloHarness::injectFrame(kProjector, MEDIA_RENDER_SHARE, kFrameWidth,
                                           kFrameHeight, first);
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

    const MediaCoreRenderCallback render = MedaloHarness::state().talkParam.render;
    for (auto _ : state) {
        // What the threads but the GUI thread spend and allocate with nothing to show,
        // for as long as the frames are given below.
        const auto idleBefore = threadTimes();
        QElapsedTimer idleClock;
        idleClock.start();
        long long idleAllocations = 0;
        {
            AllocationCounter::IgnoreThisThread guiNotCounted;
            AllocationCounter::start();
            runEventLoop(kMeasuredMs + 300);
            idleAllocations = AllocationCounter::stop();
        }
        const ThreadSpending idle = spending(idleBefore, threadTimes(), 0);
        const double idleMsPerMs = (idle.stream + idle.others) / double(idleClock.elapsed());
        const double guiIdleMsPerMs = idle.gui / double(idleClock.elapsed());

        const int frames = kFramesPerSecond * kMeasuredMs / 1000;
        std::vector<std::vector<unsigned char>> greys;
        for (uint8_t luma : kLumas)
            greys.push_back(greyFrame(luma));
        const uint64_t presentedBefore = surface->presentCount();
        std::vector<double> latencies;
        long long allocations = 0;
        double media = 0;
        pid_t screenTid = 0;
        const auto before = threadTimes();
        QElapsedTimer clock;
        clock.start();
        {
            const QPoint centre = widget.mapToGlobal(widget.rect().center());
            ScreenWatcher screen(centre, watcher);
            // The GUI thread takes no part in a shown frame; its own timers (the SDK's
            // device poll) are not the path's.
            AllocationCounter::IgnoreThisThread guiNotCounted;
            AllocationCounter::start();
            {
                I420Frames::Feeder feeder(greys, kFrameWidth, kFrameHeight, frames,
                                          kFramesPerSecond, [render](const I420Frames::Planes& f) {
                                              render(kProjector, MEDIA_RENDER_SHARE, f.y, f.u, f.v,
                                                     f.width, f.height);
                                          });
                runEventLoop(kMeasuredMs + 200);
                feeder.finish();
                media = feeder.cpuMs;
            }
            runEventLoop(100);
            allocations = AllocationCounter::stop();
            screen.finish();
            screenTid = screen.tid;
            latencies = screen.latenciesMs;
        }
        const double elapsedMs = double(clock.elapsed());
        const ThreadSpending spent = spending(before, threadTimes(), screenTid);
        const double shown = double(surface->presentCount() - presentedBefore);

        // The references, in the same run.
        QImage picture(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
        std::vector<unsigned char> warmFrame = greyFrame(kLumas[5]);
        const double conversion = I420Frames::warmConversionMs(
            I420Frames::Planes(warmFrame, kFrameWidth, kFrameHeight), picture);
        const PacedReference paced = pacedReference();
        const double paint = paintMs(picture, widgetSize);
        // The path copies each frame twice before it is converted: into the SDK's frame
        // cache and into the render widget's queue.
        const double floor = 2 * paced.copyMs + paced.conversionMs;

        auto perFrame = [shown](double ms) { return shown > 0 ? ms / shown : 0.0; };
        // The stream thread's idle wake-ups are counted with the frames, conservatively.
        const double others = std::max(0.0, spent.others - idleMsPerMs * elapsedMs);
        const double path = media + spent.stream + others;
        const double latency = percentile(latencies, 0.5);
        state.counters["frames_given"] = frames;
        state.counters["frames_shown"] = shown;
        state.counters["cpu_ms_per_shown_frame"] = perFrame(path);
        state.counters["cpu_ms_media_thread"] = perFrame(media);
        state.counters["cpu_ms_stream_thread"] = perFrame(spent.stream);
        state.counters["cpu_ms_other_threads"] = perFrame(others);
        state.counters["cpu_ms_gui_thread"] = perFrame(spent.gui);
        state.counters["cpu_ms_gui_thread_when_idle"] = perFrame(guiIdleMsPerMs * elapsedMs);
        state.counters["i420_to_argb_ms"] = conversion;
        state.counters["cpu_ratio_to_conversion"] = conversion > 0 ? perFrame(path) / conversion
                                                                   : 0.0;
        state.counters["i420_to_argb_paced_ms"] = paced.conversionMs;
        state.counters["cpu_ratio_to_paced_conversion"] = paced.conversionMs > 0
                                                              ? perFrame(path) / paced.conversionMs
                                                              : 0.0;
        state.counters["copy_paced_ms"] = paced.copyMs;
        state.counters["cpu_ratio_to_two_copies_and_conversion"] = floor > 0
                                                                       ? perFrame(path) / floor
                                                                       : 0.0;
        state.counters["latency_ms_median"] = latency;
        state.counters["latency_ms_p90"] = percentile(latencies, 0.9);
        state.counters["latency_samples"] = double(latencies.size());
        state.counters["one_paint_ms"] = paint;
        state.counters["latency_minus_paint_ms"] = latency - paint;
        state.counters["allocations_while_shown"] = double(allocations);
        state.counters["allocations_while_idle"] = double(idleAllocations);
        state.counters["allocations_per_shown_frame"] = perFrame(
            std::max(0.0, double(allocations - idleAllocations)));
    }

    meeting.exitMeeting();
    waitFor([] { return Vok::VokSdk::instance()->projectorId() == 0; }, 10000);
}

} // namespace

// The widget as large as the frame; then as the share overlay has it on a 1920x1080
// screen (5 pixels in from each edge), where the picture is scaled.
BENCHMARK(BM_WatchPath)
    ->Args({kFrameWidth, kFrameHeight})
    ->Args({kFrameWidth - 10, kFrameHeight - 10})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    return BenchmarkHelpers::runWithApplication(argc, argv);
}
