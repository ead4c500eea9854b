// The excluding capture with two windows left out, measured in one run beside its
// reference on the same screen: a plain shared-memory read of the root (the floor).
// Prints mean and median times, their ratio and heap allocations per capture; asserts
// nothing.
// Then the same capture on four desktops, each capture after one change of the screen
// made by another client: nothing changes (a still desktop), one window moves (its share
// of the screen given), everything changes (a full-screen window takes another colour), or
// many small drawings all over the screen (text lines and cells, as a scrolling terminal
// draws). Each against the floor in the same run, in time per capture and in the CPU time
// the process and the X server spend on it (and the server's CPU while the screen changes,
// against the same beside the floor), beside one round trip to the server and a plain read of
// what the change covers.
// Last, what reading rectangles costs against one whole read, the figures the capture's
// choice between reading what changed and reading the screen whole rests on.
// Needs an X server; run it once per screen size (DISPLAY=:N.S picks the screen;
// scripts/bench-capture-sizes runs it on 1280x720, 1920x1080 and 3840x2160).
#include "AllocationCounter.h"
#include "BenchmarkHelpers.h"
#include "PlainShmRead.h"
#include "RecordingCallback.h"
#include "ScreenCapturerMagnifier.h"
#include "ScreenReadCost.h"
#include "SolidWindow.h"

#include <QElapsedTimer>
#include <QRegion>
#include <QScreen>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xrender.h>

#include <poll.h>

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

void BM_CaptureExcludingTwoWindowsAgainstTheFloor(benchmark::State& state)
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
    // The first two set everything up: while the first one's picture is held, the second
    // capture makes the other buffer of the pair steady capturing takes turns with.
    capturer.Capture(screen);
    capturer.Capture(screen);

    const int rounds = 5;
    const int perRound = 20;
    double plainMs = 0, captureMs = 0;
    std::vector<double> plainTimes, captureTimes;
    for (std::vector<double>* times : {&plainTimes, &captureTimes})
        times->reserve(size_t(rounds * perRound));
    long long allocations = 0;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            plainMs += msPerCall([&] { plain.read(); }, perRound, plainTimes);
            AllocationCounter::start();
            captureMs += msPerCall([&] { capturer.Capture(screen); }, perRound, captureTimes);
            allocations += AllocationCounter::stop();
        }
    }
    if (callback.fallbacks != 0)
        state.SkipWithError("a capture fell back");
    plainMs /= rounds;
    captureMs /= rounds;
    state.counters["width"] = w;
    state.counters["height"] = h;
    state.counters["plain_shm_ms"] = plainMs;
    state.counters["capture_ms"] = captureMs;
    state.counters["capture_per_plain"] = captureMs / plainMs;
    state.counters["allocations_per_capture"] = double(allocations) / (rounds * perRound);
    const double plainMedian = median(plainTimes);
    const double captureMedian = median(captureTimes);
    state.counters["plain_shm_median_ms"] = plainMedian;
    state.counters["capture_median_ms"] = captureMedian;
    state.counters["capture_per_plain_medians"] = captureMedian / plainMedian;
}

enum Scene { StillDesktop, MovingWindow, FullScreenChange, ManySmallDrawings };

// Changes the screen between two captures, over a connection of its own, as another
// program would: a window moves (a quarter of the screen's width and height, or an eighth),
// a window as large as the screen beneath everything takes another colour, or that window gets
// a few hundred small drawings spread over it, each step's a line lower. Each step returns
// once the change is on the screen: the server has put it there, and where a compositing
// manager runs, the manager has painted the changed area again, which it does in its own
// time; a capture or read made before would wait for that painting in the server.
class ScreenChanger
{
public:
    // sizeDivisor: the moving window's width and height are the screen's divided by it.
    ScreenChanger(Scene scene, const QSize& screen, int sizeDivisor)
        : m_scene(scene)
        , m_screen(screen)
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return;
        const Window root = DefaultRootWindow(m_display);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = 0x404040;
        if (scene == FullScreenChange || scene == ManySmallDrawings) {
            m_window = XCreateWindow(m_display, root, 0, 0, unsigned(screen.width()),
                                     unsigned(screen.height()), 0, CopyFromParent, InputOutput,
                                     CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
            XMapWindow(m_display, m_window);
            XLowerWindow(m_display, m_window);
            m_gc = XCreateGC(m_display, m_window, 0, nullptr);
            m_font = XLoadQueryFont(m_display, "fixed");
            if (m_font)
                XSetFont(m_display, m_gc, m_font->fid);
        } else if (scene == MovingWindow) {
            m_place = QRect(screen.width() / 50, screen.height() * 7 / 10,
                            screen.width() / sizeDivisor, screen.height() / sizeDivisor);
            attributes.background_pixel = 0xc08020;
            m_window = XCreateWindow(m_display, root, m_place.x(), m_place.y(),
                                     unsigned(m_place.width()), unsigned(m_place.height()), 0,
                                     CopyFromParent, InputOutput, CopyFromParent,
                                     CWOverrideRedirect | CWBackPixel, &attributes);
            XMapWindow(m_display, m_window);
        }
        XRenderPictureAttributes screenAttributes{};
        screenAttributes.subwindow_mode = IncludeInferiors;
        m_screenPicture = XRenderCreatePicture(
            m_display, root,
            XRenderFindVisualFormat(m_display, DefaultVisual(m_display, DefaultScreen(m_display))),
            CPSubwindowMode, &screenAttributes);
        m_probePixmap = XCreatePixmap(m_display, root, 1, 1, 32);
        m_probe = XRenderCreatePicture(m_display, m_probePixmap,
                                       XRenderFindStandardFormat(m_display, PictStandardARGB32), 0,
                                       nullptr);
        const Atom manager = XInternAtom(m_display, "_NET_WM_CM_S0", False);
        int errorBase = 0;
        if (XGetSelectionOwner(m_display, manager) != None
            && XDamageQueryExtension(m_display, &m_damageEvents, &errorBase))
            m_screenDamage = XDamageCreate(m_display, root, XDamageReportRawRectangles);
        settle();
    }
    ~ScreenChanger()
    {
        if (!m_display)
            return;
        if (m_screenDamage)
            XDamageDestroy(m_display, m_screenDamage);
        if (m_font)
            XFreeFont(m_display, m_font);
        if (m_gc)
            XFreeGC(m_display, m_gc);
        XRenderFreePicture(m_display, m_probe);
        XFreePixmap(m_display, m_probePixmap);
        XRenderFreePicture(m_display, m_screenPicture);
        if (m_window)
            XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }
    ScreenChanger(const ScreenChanger&) = delete;
    ScreenChanger& operator=(const ScreenChanger&) = delete;

    bool isOpen() const { return m_display != nullptr && (m_scene != ManySmallDrawings || m_font); }

    void step()
    {
        if (m_scene == MovingWindow) {
            // Back and forth by 16 pixels, never over the windows left out.
            const int left = m_screen.width() / 50;
            const int right = m_screen.width() / 5;
            if (m_place.x() + m_direction * 16 < left || m_place.x() + m_direction * 16 > right)
                m_direction = -m_direction;
            const QRect before = m_place;
            m_place.translate(m_direction * 16, 0);
            m_changed = QRegion(before.united(m_place));
            XMoveWindow(m_display, m_window, m_place.x(), m_place.y());
        } else if (m_scene == FullScreenChange) {
            m_colour = m_colour == 0x404040 ? 0x2060a0 : 0x404040;
            XSetWindowBackground(m_display, m_window, m_colour);
            XClearWindow(m_display, m_window);
            m_changed = QRect(QPoint(0, 0), m_screen);
        } else if (m_scene == ManySmallDrawings) {
            drawSmall();
        }
        settle();
    }

    // What the last step changed, in the screen's pixels.
    const QRegion& changed() const { return m_changed; }

    // The share of the screen one step changes.
    double changedShare() const
    {
        double pixels = 0;
        for (const QRect& rect : m_changed)
            pixels += double(rect.width()) * rect.height();
        return pixels / (double(m_screen.width()) * m_screen.height());
    }

private:
    // kLines lines of text spread evenly down the screen and across it, each beside
    // kCellsPerLine cells of another colour, a terminal's line high: drawn a line lower than
    // the last step's, so that every drawing changes what it covers.
    void drawSmall()
    {
        static constexpr int kLines = 100;
        static constexpr int kCellsPerLine = 3;
        static const char kText[] = "drwxr-xr-x 2 user user 4096 build/src/capture.o -> done";
        const int textLength = int(sizeof(kText)) - 1;
        const int lineHeight = m_font->ascent + m_font->descent;
        const int textWidth = XTextWidth(m_font, kText, textLength);
        const int cellWidth = XTextWidth(m_font, "M", 1);
        const int columns = std::max(1, m_screen.width() / (textWidth + cellWidth * 8));
        ++m_steps;
        m_changed = QRegion();
        for (int i = 0; i < kLines; ++i) {
            const int y = (i * m_screen.height() / kLines + m_steps * lineHeight)
                          % (m_screen.height() - lineHeight);
            const int x = (i % columns) * (textWidth + cellWidth * 8);
            XSetForeground(m_display, m_gc, (m_steps + i) % 2 ? 0xe0e0e0 : 0x80ff80);
            XSetBackground(m_display, m_gc, 0x101010);
            XDrawImageString(m_display, m_window, m_gc, x, y + m_font->ascent, kText, textLength);
            m_changed += QRect(x, y, textWidth, lineHeight);
            for (int cell = 0; cell < kCellsPerLine; ++cell) {
                const QRect place(x + textWidth + cellWidth * (1 + 2 * cell), y, cellWidth,
                                  lineHeight);
                XSetForeground(m_display, m_gc, 0x2060a0 + 0x20 * ((m_steps + cell) % 4));
                XFillRectangle(m_display, m_window, m_gc, place.x(), place.y(),
                               unsigned(place.width()), unsigned(place.height()));
                m_changed += place;
            }
        }
    }

    // Drawing a pixel of the screen into a pixmap has the server put every redirected
    // window's new contents on the screen, which it may otherwise leave until it is idle,
    // as the capture itself has it done; the round trip returns once it is done.
    // Under a compositing manager, the root's damage notices then tell when the manager has
    // painted the changed area again; waited for at most a second.
    void settle()
    {
        XRenderComposite(m_display, PictOpSrc, m_screenPicture, 0, m_probe, 0, 0, 0, 0, 0, 0, 1, 1);
        XSync(m_display, False);
        if (!m_screenDamage || m_changed.isEmpty())
            return;
        auto allPainted = [this](const QRegion& painted) {
            return (m_changed - painted).isEmpty();
        };
        QRegion painted;
        QElapsedTimer clock;
        clock.start();
        while (!allPainted(painted) && clock.elapsed() < 1000) {
            while (XPending(m_display) > 0) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == m_damageEvents + XDamageNotify) {
                    const auto& notice = reinterpret_cast<const XDamageNotifyEvent&>(event);
                    painted += QRect(notice.area.x, notice.area.y, notice.area.width,
                                     notice.area.height);
                }
            }
            if (allPainted(painted))
                break;
            pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
            poll(&connection, 1, 10);
        }
        XDamageSubtract(m_display, m_screenDamage, None, None);
        // Notices of the change that come after the wait are dropped with the next one's.
        XSync(m_display, True);
    }

    Scene m_scene;
    QSize m_screen;
    Display* m_display = nullptr;
    Window m_window = 0;
    Picture m_screenPicture = 0;
    Pixmap m_probePixmap = 0;
    Picture m_probe = 0;
    int m_damageEvents = 0;
    Damage m_screenDamage = 0;
    GC m_gc = nullptr;
    XFontStruct* m_font = nullptr;
    int m_steps = 0;
    QRect m_place;
    QRegion m_changed;
    int m_direction = 1;
    unsigned long m_colour = 0x404040;
};

// Times and CPU per call of work: wall time, and this process's and the X server's CPU.
struct Costs
{
    std::vector<double> wallMs;
    double processMs = 0;
    double serverMs = 0;
    // The server's, while the screen was changed before each call.
    double stepServerMs = 0;
};

void BM_CaptureSceneAgainstFloor(benchmark::State& state)
{
    const Scene scene = Scene(state.range(0));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int w = screen.width();
    const int h = screen.height();
    auto first = showSolidWindow(Qt::red, QRect(w / 20, h / 10, w * 5 / 16, h * 10 / 27));
    auto second = showSolidWindow(Qt::green,
                                  QRect(w * 15 / 32, h * 25 / 54, w * 5 / 16, h * 10 / 27));
    // The other client changes the screen in its own pixels: twice the geometry's on a
    // desktop scaled by two.
    const QSize pixels = screen.size() * QGuiApplication::primaryScreen()->devicePixelRatio();
    ScreenChanger changer(scene, pixels, int(state.range(1)));
    if (!first || !second || !changer.isOpen()) {
        state.SkipWithError("windows not shown");
        return;
    }
    DiscardingCallback callback;
    ScreenCapturerMagnifier capturer;
    PlainShmRead plain;
    BenchmarkHelpers::ProcessCpuClock server(plain.serverProcess());
    if (!capturer.Start(&callback) || !plain.read() || !server.isOpen()) {
        state.SkipWithError("capture could not start");
        return;
    }
    capturer.appendExcludedWindow(first->windowHandle()->winId());
    capturer.appendExcludedWindow(second->windowHandle()->winId());
    // Until every buffer the capturer takes turns with has been drawn into by the server
    // and read by this process: the first touch of a page costs more than the pixels.
    for (int i = 0; i < 4; ++i) {
        changer.step();
        capturer.Capture(screen);
    }

    const int captures = 100;
    Costs capture, floor, roundTrip, changedRead;
    for (Costs* costs : {&capture, &floor, &roundTrip, &changedRead})
        costs->wallMs.reserve(captures);
    long long allocations = 0;
    // The server's CPU time while the other client changes the screen is kept apart: the
    // server does part of its work for a capture then (what it keeps and sends of that
    // drawing).
    auto measure = [&server, &changer](Costs& costs, const std::function<void()>& work) {
        QElapsedTimer clock;
        const double stepBefore = server.ms();
        changer.step();
        const double processBefore = BenchmarkHelpers::cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        const double serverBefore = server.ms();
        costs.stepServerMs += serverBefore - stepBefore;
        clock.start();
        work();
        costs.wallMs.push_back(double(clock.nsecsElapsed()) / 1.0e6);
        costs.processMs += BenchmarkHelpers::cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processBefore;
        costs.serverMs += server.ms() - serverBefore;
    };
    // Each way is measured in runs of its own, called again and again as a program that
    // captures or reads the screen calls it, each call after one change: a whole read slows
    // the request that follows it (a small read took 93 us after one at 3840x2160, 39 us
    // after another small one), which would be charged to the capture were the two taken in
    // turns. The first call of a run, after the other way's, is not counted.
    const int runs = 10;
    auto run = [&](Costs& costs, const std::function<void()>& work) {
        changer.step();
        work();
        for (int i = 0; i < captures / runs; ++i)
            measure(costs, work);
    };
    for (auto _ : state) {
        for (int i = 0; i < runs; ++i) {
            run(capture, [&] {
                AllocationCounter::start();
                capturer.Capture(screen);
                allocations += AllocationCounter::stop();
            });
            run(floor, [&] { plain.read(); });
            run(roundTrip, [&] { plain.roundTrip(); });
            run(changedRead, [&] {
                std::vector<PlainShmRead::Rectangle> rectangles;
                for (const QRect& changed : changer.changed())
                    rectangles.push_back(
                        {changed.x(), changed.y(), changed.width(), changed.height()});
                plain.drawRectangles(rectangles);
            });
        }
    }
    if (callback.fallbacks != 0)
        state.SkipWithError("a capture fell back");
    const double captureMedian = median(capture.wallMs);
    const double floorMedian = median(floor.wallMs);
    state.counters["width"] = pixels.width();
    state.counters["height"] = pixels.height();
    state.counters["changed_share"] = changer.changedShare();
    state.counters["floor_median_ms"] = floorMedian;
    state.counters["capture_median_ms"] = captureMedian;
    state.counters["capture_per_floor_medians"] = captureMedian / floorMedian;
    // What reading the changed share of the screen would cost at the floor's rate, with one
    // round trip to learn of it.
    const double roundTripShare = median(roundTrip.wallMs) / floorMedian;
    state.counters["round_trip_per_floor"] = roundTripShare;
    state.counters["share_and_round_trip_per_floor"] = changer.changedShare() + roundTripShare;
    // What reading the changed rectangle alone costs on this server, with its round trip: a
    // rectangle narrower than the screen reads at a dearer rate than the whole screen does.
    state.counters["changed_read_per_floor"] = median(changedRead.wallMs) / floorMedian;
    const double floorCpu = floor.processMs + floor.serverMs;
    const double captureCpu = capture.processMs + capture.serverMs;
    state.counters["floor_cpu_ms"] = floorCpu / captures;
    state.counters["capture_cpu_ms"] = captureCpu / captures;
    state.counters["capture_process_cpu_ms"] = capture.processMs / captures;
    state.counters["capture_server_cpu_ms"] = capture.serverMs / captures;
    // The server's CPU per change while the capture runs beside it, against the same while
    // the floor's reads do.
    state.counters["step_server_cpu_per_floor_step"] = capture.stepServerMs / floor.stepServerMs;
    state.counters["capture_per_floor_cpu"] = captureCpu / floorCpu;
    state.counters["allocations_per_capture"] = double(allocations) / (captures + runs);
}

// What reading count rectangles of the root costs against one read of the whole root, both
// drawn as the capture draws the screen, each after the whole screen changed: the figures the
// capture's choice between the two rests on, beside what its cost model says.
// width, height: a rectangle's size in pixels; 0 for the screen's.
void BM_ReadRectanglesAgainstOneWholeRead(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size()
                         * QGuiApplication::primaryScreen()->devicePixelRatio();
    const int width = state.range(1) ? int(state.range(1)) : screen.width();
    const int height = state.range(2) ? int(state.range(2)) : screen.height();
    if (width > screen.width() || height > screen.height()) {
        state.SkipWithError("larger than the screen");
        return;
    }
    // Side by side, a rectangle's width apart where there is room, in rows as far apart.
    const int step = width * count * 2 <= screen.width() * (screen.height() / height) ? width * 2
                                                                                      : width;
    const int perRow = std::max(1, screen.width() / step);
    std::vector<PlainShmRead::Rectangle> rectangles;
    for (int i = 0; i < count; ++i) {
        const int y = (i / perRow) * height * (step / width) % (screen.height() - height + 1);
        rectangles.push_back({(i % perRow) * step, y, width, height});
    }
    const std::vector<PlainShmRead::Rectangle> whole{{0, 0, screen.width(), screen.height()}};
    ScreenChanger changer(FullScreenChange, screen, 0);
    PlainShmRead reader;
    if (!changer.isOpen() || !reader.drawRectangles(whole)) {
        state.SkipWithError("the root could not be read");
        return;
    }
    std::vector<double> rectangleTimes, wholeTimes;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) {
            changer.step();
            msPerCall([&] { reader.drawRectangles(rectangles); }, 1, rectangleTimes);
            changer.step();
            msPerCall([&] { reader.drawRectangles(whole); }, 1, wholeTimes);
        }
    }
    const ScreenReadCost cost(QRect(QPoint(0, 0), screen));
    qint64 modelled = 0;
    for (const PlainShmRead::Rectangle& rect : rectangles)
        modelled += cost.read(QRegion(rect.x, rect.y, rect.width, rect.height));
    state.counters["pixel_share"] = double(count) * width * height
                                    / (double(screen.width()) * screen.height());
    state.counters["read_per_whole_medians"] = median(rectangleTimes) / median(wholeTimes);
    state.counters["model_per_whole"] = double(modelled) / double(cost.read(QRegion(cost.area())));
}

} // namespace

BENCHMARK(BM_CaptureExcludingTwoWindowsAgainstTheFloor)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// size: the moving window's size divisor (the others take no size).
BENCHMARK(BM_CaptureSceneAgainstFloor)
    ->ArgNames({"scene", "size"})
    ->Args({StillDesktop, 0})
    ->Args({MovingWindow, 8})
    ->Args({MovingWindow, 4})
    ->Args({FullScreenChange, 0})
    ->Args({ManySmallDrawings, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// count, width, height: one whole read; rows read one at a time; two columns; squares; a
// window; a rectangle wider than half the screen beside the band of rows it spans.
BENCHMARK(BM_ReadRectanglesAgainstOneWholeRead)
    ->ArgNames({"count", "width", "height"})
    ->Args({1, 0, 0})
    ->Args({1080, 0, 1})
    ->Args({2, 960, 0})
    ->Args({64, 64, 64})
    ->Args({256, 16, 16})
    ->Args({1024, 16, 16})
    ->Args({1, 256, 135})
    ->Args({1, 1200, 270})
    ->Args({1, 0, 270})
    ->Args({1, 2400, 540})
    ->Args({1, 0, 540})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return BenchmarkHelpers::runWithApplication(argc, argv);
}
