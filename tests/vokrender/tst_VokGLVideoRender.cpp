/*
 * Tests the VokGLVideoRender widget end to end. Pictures from PictureChecks are fed in, and
 * results are read back from grabbed images, the RenderSurface present flag, the module the widget
 * creates, collected trace lines and AlignedAllocator's count. ObservedWidget injects its own
 * surface and module factory so the tests can reach both. HoldingEntry, HoldingModule and
 * ReleasingWidget together keep a picture held inside a stream on a producer thread while the
 * widget is deleted. useRenderer selects DrawDib by posing as Windows XP, and cleanup clears that
 * setting and the traces after each test function.
 */
#include "AlignedAllocator.h"
#include "ModuleVideoRenderImpl.h"
#include "OsVersionQuery.h"
#include "TickClock.h"
#include "WindowsVideoRenderer.h"
#include "FixedOsVersion.h"
#include "PictureChecks.h"
#include "RenderSurface.h"
#include "Trace.h"
#include "TraceLog.h"
#include "VideoRenderCallback.h"
#include "VideoRenderModule.h"
#include "VokGLVideoRender.h"

#include <QPainter>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using Vok::VokGLVideoRender;

namespace {

// Stands in for a widget's stream entry and holds the picture being handed in until it
// is released, so that the widget's destruction can begin while setYUVData still runs.
class HoldingEntry : public VideoRenderCallback
{
public:
    // An unarmed call returns at once. An armed call marks itself entered, wakes waitEntered and
    // blocks until release(), then records whether the widget had already been destroyed.
    int32_t RenderFrame(uint32_t, webrtc::I420VideoFrame&) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!armed)
            return 0;
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released; });
        widgetGoneWhileHeld = widgetGone.load();
        return 0;
    }
    void waitEntered()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Blocks the test until an armed RenderFrame is inside its wait.
        m_changed.wait(lock, [this] { return m_entered; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The flag is set under the lock so a waiter cannot miss it. Entered and released are
        // never reset, so later armed calls pass straight through.
        m_released = true;
        m_changed.notify_all();
    }

    std::atomic<bool> armed{false};
    std::atomic<bool> widgetGone{false};
    // Atomic because these flags are written and read on different threads.
    std::atomic<bool> widgetGoneWhileHeld{false};

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_released = false;
};

// A render widget whose surface and module the test sees; both are injected.
class ObservedWidget : public VokGLVideoRender
{
public:
    // The public constructor makes a fresh RenderSurface. Without a factory, the module comes from
    // CreateVideoRenderModule.
    explicit ObservedWidget(ModuleFactory make = nullptr)
        : ObservedWidget(std::make_shared<RenderSurface>(), std::move(make))
    {
    }

    RenderSurface& surface() { return *m_observedSurface; }
    bool presented() { return m_observedSurface->hasPresented(); }
    VideoRenderModule* module() const { return m_module; }

private:
    ObservedWidget(const std::shared_ptr<RenderSurface>& surface, ModuleFactory make)
        : VokGLVideoRender(surface,
                           [this, make](int id, RenderSurface* target) {
                               m_module = make ? make(id, target)
                                               : CreateVideoRenderModule(id, target, false);
                               return m_module.load();
                           })
        , m_observedSurface(surface)
    {
    }

    std::shared_ptr<RenderSurface> m_observedSurface;
    std::atomic<VideoRenderModule*> m_module{nullptr};
};

// A module whose stream entry is the holding entry; the pictures still go on into the
// real stream, so the module works as usual.
class HoldingModule : public ModuleVideoRenderImpl
{
public:
    // A working module over WindowsVideoRenderer, built with the current OS version and the system
    // tick clock.
    HoldingModule(int id, RenderSurface* surface, HoldingEntry& entry)
        : ModuleVideoRenderImpl(
            id, surface, false,
            std::make_unique<WindowsVideoRenderer>(id, surface, false, OsVersionQuery::current()),
            TickClock::system())
        , m_entry(entry)
    {
    }
    VideoRenderCallback* AddIncomingRenderStream(uint32_t streamId, uint32_t zOrder, float left,
                                                 float top, float right, float bottom) override
    {
        // Each stream the base module accepts is answered with the holding entry, so pictures fed
        // to the widget go through HoldingEntry::RenderFrame.
        return ModuleVideoRenderImpl::AddIncomingRenderStream(streamId, zOrder, left, top, right,
                                                              bottom)
                   ? &m_entry
                   : nullptr;
    }

private:
    HoldingEntry& m_entry;
};

// A widget whose destruction, once begun, lets the held picture go on.
class ReleasingWidget : public ObservedWidget
{
public:
    explicit ReleasingWidget(HoldingEntry& entry)
        : ObservedWidget([&entry](int id, RenderSurface* surface) {
            return new HoldingModule(id, surface, entry);
        })
        , m_entry(entry)
    {
    }
    // Derived destructors run first, so release() happens at the very start of the widget's
    // destruction, before QObject emits destroyed.
    ~ReleasingWidget() override { m_entry.release(); }

private:
    HoldingEntry& m_entry;
};

} // namespace

class tst_VokGLVideoRender : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void streamIdsAreDistinct();
    void waitingTextBeforeFirstPicture();
    void hiddenWidgetCreatesNoModule();
    void stoppedWidgetDropsPicturesAndShowsPausedText();
    void pictureComesOutUpright_data();
    void pictureComesOutUpright();
    void fit_data();
    void fit();
    void tinyAreaDrawsNothingWithDrawDib();
    void sizeChangeRebuildsTextures();
    void colourKeyGivesTransparency();
    void clearShowsWaitingTextAgain();
    void paintsWhatItShowsForWindowsOverIt();
    void watchingPathAllocatesNothing_data();
    void watchingPathAllocatesNothing();
    void feedingThreadWhileStoppedClearedHiddenDestroyed();
    void destructionWaitsForPictureBeingHandedIn();

private:
    void useRenderer(const QString& renderer);
    static bool presented(ObservedWidget& widget) { return widget.presented(); }
    static VideoRenderModule* module(ObservedWidget& widget) { return widget.module(); }
    QStringList traces();

    // Kept alive for the whole run because useRenderer installs it by address.
    FixedOsVersion m_windowsXp = FixedOsVersion::windowsXp();
    std::mutex m_traceMutex;
    QStringList m_traces;
};

void tst_VokGLVideoRender::initTestCase()
{
    TraceLog::Create(kTraceAll, [this](const char* line) {
        std::lock_guard<std::mutex> lock(m_traceMutex);
        if (m_traces.size() < 10000)
            m_traces.append(QString::fromUtf8(line));
    });
}

void tst_VokGLVideoRender::cleanup()
{
    // Resetting the OS version after each test function keeps a DrawDib choice from carrying into
    // the next test.
    OsVersionQuery::setCurrent(nullptr);
    std::lock_guard<std::mutex> lock(m_traceMutex);
    m_traces.clear();
}

QStringList tst_VokGLVideoRender::traces()
{
    std::lock_guard<std::mutex> lock(m_traceMutex);
    return m_traces;
}

void tst_VokGLVideoRender::useRenderer(const QString& renderer)
{
    // Posing as Windows XP selects DrawDib. Any other name sets no override, which the tests
    // expect to give Direct3D9.
    OsVersionQuery::setCurrent(renderer == "drawdib" ? &m_windowsXp : nullptr);
}

void tst_VokGLVideoRender::streamIdsAreDistinct()
{
    VokGLVideoRender first;
    VokGLVideoRender second;
    // Each new widget takes the next stream id, and making a third one leaves the first unchanged.
    QCOMPARE(second.streamId(), first.streamId() + 1);
    const int firstId = first.streamId();
    VokGLVideoRender third;
    QCOMPARE(first.streamId(), firstId);
    QCOMPARE(third.streamId(), firstId + 2);
}

void tst_VokGLVideoRender::waitingTextBeforeFirstPicture()
{
    ObservedWidget widget;
    widget.resize(300, 120);
    widget.show();
    const QImage image = widget.grab().toImage();
    QVERIFY(isWhite(image.pixel(2, 2)));
    QVERIFY(hasTextPixels(image));
}

void tst_VokGLVideoRender::hiddenWidgetCreatesNoModule()
{
    ObservedWidget widget;
    Picture(16, 8).feed(widget);
    // A widget that was never shown has no native window, and a picture fed to it creates no
    // module.
    QVERIFY(!module(widget));
    QVERIFY(!widget.testAttribute(Qt::WA_WState_Created));
}

void tst_VokGLVideoRender::stoppedWidgetDropsPicturesAndShowsPausedText()
{
    ObservedWidget widget;
    widget.resize(300, 120);
    widget.show();
    widget.stop(true);
    Picture(64, 32).feed(widget);
    // A stopped widget drops the picture before any module is made, and shows text instead.
    QVERIFY(!module(widget));
    QImage image = widget.grab().toImage();
    QVERIFY(isWhite(image.pixel(2, 2)));
    QVERIFY(hasTextPixels(image));

    widget.stop(false);
    Picture(300, 120).feed(widget);
    // Fed on the GUI thread, the picture is expected to make the module at once, with no waiting.
    QVERIFY(module(widget));
    QTRY_VERIFY(presented(widget));
    image = widget.grab().toImage();
    QVERIFY(isBlack(image.pixel(150, 115)));
}

void tst_VokGLVideoRender::pictureComesOutUpright_data()
{
    QTest::addColumn<QString>("renderer");
    QTest::newRow("direct3d") << "direct3d";
    QTest::newRow("drawdib") << "drawdib";
}

void tst_VokGLVideoRender::pictureComesOutUpright()
{
    QFETCH(QString, renderer);
    useRenderer(renderer);
    ObservedWidget widget;
    widget.resize(160, 120);
    widget.show();
    Picture(160, 120).feed(widget);
    QTRY_VERIFY(presented(widget));
    const QImage image = widget.grab().toImage();
    // The test expects white near the top and left edges and black near the bottom and right ones.
    QVERIFY(isWhite(image.pixel(80, 5)));
    QVERIFY(isWhite(image.pixel(5, 55)));
    QVERIFY(isBlack(image.pixel(80, 115)));
    QVERIFY(isBlack(image.pixel(155, 65)));
    // Exactly one Init trace from the chosen renderer shows that the OS version decided which
    // renderer was made, and that it was initialised once.
    QCOMPARE(traces()
                 .filter(renderer == "drawdib" ? "VideoRenderDrawDib::Init"
                                               : "VideoRenderDirect3D9::Init")
                 .size(),
             1);
}

void tst_VokGLVideoRender::fit_data()
{
    QTest::addColumn<QString>("renderer");
    QTest::addColumn<QSize>("widgetSize");
    QTest::addColumn<QSize>("frameSize");
    QTest::addColumn<QRect>("picture");
    // The first three geometries are run with both renderers.
    for (const char* renderer : {"direct3d", "drawdib"}) {
        const QString name(renderer);
        // A 200x200 picture at full height in 400x200 is centred at x 100.
        QTest::addRow("%s pillarbox", renderer)
            << name << QSize(400, 200) << QSize(200, 200) << QRect(100, 0, 200, 200);
        QTest::addRow("%s letterbox", renderer)
            << name << QSize(200, 400) << QSize(200, 200) << QRect(0, 100, 200, 200);
        QTest::addRow("%s equal size", renderer)
            << name << QSize(160, 120) << QSize(160, 120) << QRect(0, 0, 160, 120);
    }
    // 5:4 into 16:9: 281.25 wide and centred; the DrawDib area is 400 x 224 and fits 280.
    QTest::newRow("direct3d 5:4 in 16:9")
        << "direct3d" << QSize(400, 225) << QSize(320, 256) << QRect(59, 0, 282, 225);
    QTest::newRow("drawdib 5:4 in 16:9")
        << "drawdib" << QSize(400, 225) << QSize(320, 256) << QRect(60, 0, 280, 224);
}

void tst_VokGLVideoRender::fit()
{
    QFETCH(QString, renderer);
    QFETCH(QSize, widgetSize);
    QFETCH(QSize, frameSize);
    QFETCH(QRect, picture);
    useRenderer(renderer);
    ObservedWidget widget;
    widget.resize(widgetSize);
    widget.show();
    // A white picture, so the picture and the black bars are told apart.
    Picture(frameSize.width(), frameSize.height(), 235, 235).feed(widget);
    QTRY_VERIFY(presented(widget));
    const QImage image = widget.grab().toImage();
    const int midX = picture.center().x();
    const int midY = picture.center().y();
    // Checks sit 2 pixels inside the picture's edges and 3 outside them, so a pixel of rounding at
    // an edge does not matter.
    QVERIFY(isWhite(image.pixel(picture.left() + 2, midY)));
    QVERIFY(isWhite(image.pixel(picture.right() - 2, midY)));
    QVERIFY(isWhite(image.pixel(midX, picture.top() + 2)));
    QVERIFY(isWhite(image.pixel(midX, picture.bottom() - 2)));
    // Bars are checked only where the picture leaves room for them.
    if (picture.left() > 2) {
        QVERIFY(isBlack(image.pixel(picture.left() - 3, midY)));
        QVERIFY(isBlack(image.pixel(picture.right() + 3, midY)));
    }
    if (picture.top() > 2) {
        QVERIFY(isBlack(image.pixel(midX, picture.top() - 3)));
        QVERIFY(isBlack(image.pixel(midX, picture.bottom() + 3)));
    }
}

void tst_VokGLVideoRender::tinyAreaDrawsNothingWithDrawDib()
{
    useRenderer("drawdib");
    ObservedWidget widget;
    widget.resize(3, 40);
    widget.show();
    Picture(16, 16).feed(widget);
    webrtc::I420VideoFrame last;
    // Waits until the module reports the 16-pixel-wide frame as last rendered. This proves the
    // picture arrived, even though nothing is presented.
    QTRY_VERIFY(module(widget)->GetLastRenderedFrame(uint32_t(widget.streamId()), last) == 0
                && last.Width() == 16);
    QVERIFY(!presented(widget));
    QVERIFY(isWhite(widget.grab().toImage().pixel(1, 1)));
}

void tst_VokGLVideoRender::sizeChangeRebuildsTextures()
{
    ObservedWidget widget;
    widget.resize(160, 120);
    widget.show();
    const Picture small(160, 120);
    small.feed(widget);
    QTRY_VERIFY(presented(widget));
    // The substring must match the trace text as written; a count of one shows the first picture
    // caused exactly one size change.
    QCOMPARE(traces().filter("FrameSizeChange, wifth: 160, height: 120").size(), 1);

    widget.resize(320, 240);
    // Resizing the widget is expected to reset the Direct3D9 device.
    QTRY_VERIFY(!traces().filter("VideoRenderDirect3D9::ResetDevice").isEmpty());
    // Cleared so the next check waits for a present of the larger picture, not the earlier one.
    widget.surface().clearPresented();
    const Picture large(320, 240);
    large.feed(widget);
    QTRY_VERIFY(presented(widget));
    QVERIFY(!traces().filter("FrameSizeChange, wifth: 320, height: 240").isEmpty());
    // The grab is polled until it reflects the new widget size.
    QTRY_VERIFY(widget.grab().toImage().size() == QSize(320, 240));
    const QImage image = widget.grab().toImage();
    QVERIFY(isWhite(image.pixel(300, 10)));
    QVERIFY(isBlack(image.pixel(300, 230)));
}

void tst_VokGLVideoRender::colourKeyGivesTransparency()
{
    ObservedWidget widget;
    widget.resize(160, 120);
    widget.show();
    const Picture white(160, 120, 235, 235);
    white.feed(widget);
    QTRY_VERIFY(presented(widget));

    QImage overlay(2, 1, QImage::Format_RGB32);
    overlay.setPixel(0, 0, qRgb(255, 0, 255)); // the key: see-through
    overlay.setPixel(1, 0, qRgb(255, 0, 0));
    // The key in 0xRRGGBB form, matching the magenta of the overlay's left pixel.
    const uint32_t key = 0xFF00FF;
    QCOMPARE(module(widget)->SetBitmap(&overlay, &key, 0.0f, 0.0f, 1.0f, 1.0f), 0);
    // A right edge equal to the left one is refused, as the Direct3D9 renderer's own checks
    // expect.
    QCOMPARE(module(widget)->SetBitmap(&overlay, &key, 0.5f, 0.0f, 0.5f, 1.0f), -1);
    widget.surface().clearPresented();
    // Fed again so the overlay is drawn with the next present.
    white.feed(widget);
    QTRY_VERIFY(presented(widget));
    const QImage image = widget.grab().toImage();
    // The keyed left half lets the white picture through, while the right half shows the overlay's
    // red.
    QVERIFY(isWhite(image.pixel(20, 60)));
    const QRgb right = image.pixel(140, 60);
    QVERIFY(qRed(right) > 230 && qGreen(right) < 25 && qBlue(right) < 25);
}

void tst_VokGLVideoRender::clearShowsWaitingTextAgain()
{
    ObservedWidget widget;
    widget.resize(300, 120);
    widget.show();
    Picture(300, 120, 16, 16).feed(widget);
    QTRY_VERIFY(presented(widget));
    QVERIFY(isBlack(widget.grab().toImage().pixel(2, 2)));
    widget.clear();
    // The waiting text is expected right after clear, without polling.
    const QImage image = widget.grab().toImage();
    QVERIFY(isWhite(image.pixel(2, 2)));
    QVERIFY(hasTextPixels(image));
}

// Windows laid over the widget get its last picture, or its own painting, to show beneath
// their own, and hear of every change.
void tst_VokGLVideoRender::paintsWhatItShowsForWindowsOverIt()
{
    ObservedWidget widget;
    widget.resize(300, 120);
    widget.show();
    QSignalSpy changed(&widget, &VokGLVideoRender::signal_shownChanged);
    // Paints what the widget shows for windows over it into an image of the widget's size.
    const auto shown = [&widget] {
        QImage image(widget.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        widget.paintShown(painter, image.rect());
        return image;
    };
    QVERIFY(hasTextPixels(shown()));

    Picture(300, 120).feed(widget);
    QTRY_VERIFY(changed.count() > 0);
    QTRY_VERIFY(presented(widget));
    const QImage picture = shown();
    QVERIFY(isWhite(picture.pixel(150, 20)));
    QVERIFY(isBlack(picture.pixel(150, 100)));

    changed.clear();
    widget.stop(true);
    // Stopping is expected to emit one change at once, and the painting shows text again.
    QCOMPARE(changed.count(), 1);
    QVERIFY(hasTextPixels(shown()));
    widget.stop(false);
    widget.clear();
    // Resuming and clearing together bring the count to 3, two more changes after the stop.
    QTRY_COMPARE(changed.count(), 3);
    QVERIFY(hasTextPixels(shown()));
}

void tst_VokGLVideoRender::watchingPathAllocatesNothing_data()
{
    // Runs with both renderers.
    pictureComesOutUpright_data();
}

void tst_VokGLVideoRender::watchingPathAllocatesNothing()
{
    QFETCH(QString, renderer);
    useRenderer(renderer);
    ObservedWidget widget;
    widget.resize(320, 240);
    widget.show();
    // A 640x480 picture fed into a 320x240 widget.
    const Picture picture(640, 480);
    auto presentOne = [&] {
        widget.surface().clearPresented();
        picture.feed(widget);
        return QTest::qWaitFor([&] { return presented(widget); }, 5000);
    };
    // Ten presents first let the buffers reach their sizes; the next 30 must allocate nothing
    // through AlignedAllocator.
    for (int i = 0; i < 10; ++i)
        QVERIFY(presentOne());
    const uint64_t before = AlignedAllocator::AllocationCount();
    for (int i = 0; i < 30; ++i)
        QVERIFY(presentOne());
    QCOMPARE(AlignedAllocator::AllocationCount(), before);
}

void tst_VokGLVideoRender::feedingThreadWhileStoppedClearedHiddenDestroyed()
{
    // On the heap so it is deleted only after the producer thread has been joined.
    auto* widget = new ObservedWidget;
    widget->resize(320, 240);
    widget->show();
    const Picture picture(320, 240);
    std::atomic<bool> run{true};
    std::atomic<int> fed{0};
    std::thread producer([&] {
        // Feeds every 2 ms from a thread other than the GUI thread, until run is cleared.
        while (run) {
            picture.feed(*widget);
            ++fed;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    // Pictures keep coming in each state the widget is put in.
    const auto fedOnward = [&fed] {
        // Three more completed feeds show that feed() keeps returning in the widget's current
        // state.
        const int at = fed;
        return QTest::qWaitFor([&fed, at] { return fed >= at + 3; });
    };
    // The first picture from another thread has the module made on the GUI thread.
    QTRY_VERIFY(presented(*widget));
    widget->stop(true);
    QVERIFY(fedOnward());
    widget->stop(false);
    QVERIFY(fedOnward());
    widget->clear();
    QVERIFY(fedOnward());
    widget->hide();
    QVERIFY(fedOnward());
    widget->show();
    QTRY_VERIFY(presented(*widget));
    run = false;
    // Joined before the delete, so no feed can reach a destroyed widget.
    producer.join();
    delete widget;
    QVERIFY(fed > 0);
}

void tst_VokGLVideoRender::destructionWaitsForPictureBeingHandedIn()
{
    HoldingEntry entry;
    auto* widget = new ReleasingWidget(entry);
    widget->resize(64, 48);
    widget->show();
    const Picture picture(64, 48);
    // The first picture, given on the GUI thread, makes the module and its stream.
    picture.feed(*widget);
    QVERIFY(module(*widget));
    // Armed only now: an armed entry would have blocked the GUI-thread feed above, with nothing
    // left to release it.
    entry.armed = true;
    // QObject's destructor emits destroyed, after ReleasingWidget's destructor has already called
    // release().
    connect(widget, &QObject::destroyed, [&entry] { entry.widgetGone = true; });

    std::thread producer([&] { picture.feed(*widget); });
    // The delete starts only once the producer's picture is held inside the entry.
    entry.waitEntered();
    // The picture is still being handed in when the destruction begins.
    delete widget;
    producer.join();
    // The test expects the held call to resume before destroyed is emitted, meaning the
    // destruction waited for the picture being handed in.
    QVERIFY(!entry.widgetGoneWhileHeld);
    QVERIFY(entry.widgetGone);
}

QTEST_MAIN(tst_VokGLVideoRender)
#include "tst_VokGLVideoRender.moc"
