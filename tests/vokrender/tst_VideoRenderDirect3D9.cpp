/*
 * Tests VideoRenderDirect3D9 drawing into a RenderSurface. It checks the static QuadRect that
 * places the picture in the back buffer, SetBitmap's checks of its overlay parameters, recovery
 * once a window that lost its size gets one back, and black bars once the picture shrinks. Trace
 * lines are gathered in m_traces by a callback installed once for the whole run. The surface's
 * present listener counts presents, so each check can wait until a picture has actually been
 * presented.
 */
#include "I420VideoFrame.h"
#include "RenderSurface.h"
#include "TestFrames.h"
#include "Trace.h"
#include "TraceLog.h"
#include "VideoRenderCallback.h"
#include "VideoRenderDirect3D9.h"

#include <QPainter>
#include <QtTest>

#include <atomic>
#include <mutex>

class tst_VideoRenderDirect3D9 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void quad_data();
    void quad();
    void bitmapParametersChecked_data();
    void bitmapParametersChecked();
    void videoShowsOnceWindowHasSizeAgain_data();
    void videoShowsOnceWindowHasSizeAgain();
    void barsTurnBlackInEveryBufferWhenThePictureShrinks_data();
    void barsTurnBlackInEveryBufferWhenThePictureShrinks();

private:
    bool traced(const QString& text);

    std::mutex m_mutex;
    QStringList m_traces;
};

void tst_VideoRenderDirect3D9::initTestCase()
{
    // Appends take m_mutex, the same lock traced() holds while searching. Lines past the first
    // 10000 are dropped.
    TraceLog::Create(kTraceAll, [this](const char* line) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_traces.size() < 10000)
            m_traces.append(QString::fromUtf8(line));
    });
}

void tst_VideoRenderDirect3D9::cleanupTestCase()
{
    TraceLog::Destroy();
}

bool tst_VideoRenderDirect3D9::traced(const QString& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // QStringList::filter matches substrings, so part of a trace line is enough.
    return !m_traces.filter(text).isEmpty();
}

void tst_VideoRenderDirect3D9::quad_data()
{
    QTest::addColumn<QRectF>("region");
    QTest::addColumn<QSize>("backBuffer");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<bool>("keepAspect");
    QTest::addColumn<QRectF>("expected");
    const QRectF whole(0, 0, 1, 1);
    // A 1280x1024 frame is 1.25 units wide per unit high. At the full height of 900 it is 1125
    // wide, centred at (1600 - 1125) / 2 = 237.5.
    QTest::newRow("pillarbox 5:4 in 16:9")
        << whole << QSize(1600, 900) << QSize(1280, 1024) << true << QRectF(237.5, 0, 1125, 900);
    // At the full width of 800, a 1600x900 frame is 450 high, leaving (800 - 450) / 2 = 175 above
    // it.
    QTest::newRow("letterbox") << whole << QSize(800, 800) << QSize(1600, 900) << true
                               << QRectF(0, 175, 800, 450);
    QTest::newRow("equal size") << whole << QSize(640, 480) << QSize(640, 480) << true
                                << QRectF(0, 0, 640, 480);
    QTest::newRow("stretched without keep aspect")
        << whole << QSize(1600, 900) << QSize(1280, 1024) << false << QRectF(0, 0, 1600, 900);
    // The region 0.5 to 1 of a 1600-wide buffer starts at x 800 and is 800 wide, and the 800x900
    // frame fills it exactly.
    QTest::newRow("region of the right half")
        << QRectF(0.5, 0, 0.5, 1) << QSize(1600, 900) << QSize(800, 900) << true
        << QRectF(800, 0, 800, 900);
    // Results stay fractional: 1920x1080 fitted into 2x2 is 1.125 high at top 0.4375.
    QTest::newRow("tiny area") << whole << QSize(2, 2) << QSize(1920, 1080) << true
                               << QRectF(0, 0.4375, 2, 1.125);
}

void tst_VideoRenderDirect3D9::quad()
{
    QFETCH(QRectF, region);
    QFETCH(QSize, backBuffer);
    QFETCH(QSize, frame);
    QFETCH(bool, keepAspect);
    QFETCH(QRectF, expected);
    const QRectF quad = VideoRenderDirect3D9::QuadRect(
        float(region.left()), float(region.top()), float(region.right()), float(region.bottom()),
        backBuffer, frame, keepAspect);
    QCOMPARE(quad, expected);
}

void tst_VideoRenderDirect3D9::bitmapParametersChecked_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("result");
    QTest::newRow("whole, 32 bit") << QRectF(0, 0, 1, 1) << int(QImage::Format_RGB32) << 0;
    QTest::newRow("whole, 24 bit") << QRectF(0, 0, 1, 1) << int(QImage::Format_RGB888) << 0;
    QTest::newRow("right equals left") << QRectF(0.5, 0, 0, 1) << int(QImage::Format_RGB32) << -1;
    QTest::newRow("outside 0..1") << QRectF(0.5, 0, 0.6, 1) << int(QImage::Format_RGB32) << -1;
    QTest::newRow("8 bit") << QRectF(0, 0, 1, 1) << int(QImage::Format_Grayscale8) << -1;
}

void tst_VideoRenderDirect3D9::bitmapParametersChecked()
{
    QFETCH(QRectF, rect);
    QFETCH(int, format);
    QFETCH(int, result);
    // The renderer has no surface and is never initialised; the test expects the parameter checks
    // to give their results regardless.
    VideoRenderDirect3D9 renderer(nullptr, false);
    QImage bitmap(4, 4, QImage::Format(format));
    bitmap.fill(Qt::red);
    QCOMPARE(renderer.SetBitmap(&bitmap, nullptr, float(rect.left()), float(rect.top()),
                                float(rect.right()), float(rect.bottom())),
             result);
    // Clearing the bitmap with null is accepted even with an empty rectangle.
    QCOMPARE(renderer.SetBitmap(nullptr, nullptr, 0, 0, 0, 0), 0);
}

void tst_VideoRenderDirect3D9::videoShowsOnceWindowHasSizeAgain_data()
{
    QTest::addColumn<bool>("sizeAtStart");
    QTest::newRow("window shrunk to nothing and back") << true;
    QTest::newRow("window without size at start") << false;
}

void tst_VideoRenderDirect3D9::videoShowsOnceWindowHasSizeAgain()
{
    QFETCH(bool, sizeAtStart);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The trace list is shared across data rows, so old lines are dropped before this row
        // looks for its trace.
        m_traces.clear();
    }
    const QSize windowSize(64, 48);
    RenderSurface surface;
    std::atomic<int> presents{0};
    surface.setPresentListener([&presents] { ++presents; });
    if (sizeAtStart)
        surface.setClientGeometry(QRect(QPoint(0, 0), windowSize));
    VideoRenderDirect3D9 renderer(&surface, false);
    // Init is expected to fail with -1 while the surface has no client geometry.
    QCOMPARE(renderer.Init(), sizeAtStart ? 0 : -1);
    // A stream is expected to be added even when Init failed.
    VideoRenderCallback* channel = renderer.AddIncomingRenderStream(1, 0, 0, 0, 1, 1);
    QVERIFY(channel);
    webrtc::I420VideoFrame frame;
    QCOMPARE(fillFrame(frame, 32, 24, 235, 128, 128), 0);

    if (sizeAtStart) {
        QCOMPARE(channel->RenderFrame(1, frame), 0);
        QTRY_COMPARE(presents.load(), 1);
        // An empty geometry makes the device reset fail, and the test waits for that line in the
        // trace.
        surface.setClientGeometry(QRect());
        QTRY_VERIFY(traced("VideoRenderDirect3D9::ResetDevice failed to InitDevice"));
    }
    // No device: the frame cannot be taken, but its size is known from now on.
    QCOMPARE(channel->RenderFrame(1, frame), -1);
    // The count is taken after the refused frame, so only the present that follows the restored
    // size is awaited.
    const int shown = presents;

    surface.setClientGeometry(QRect(QPoint(0, 0), windowSize));
    // Frames of the size the channel already knows need a texture all the same.
    QVERIFY(QTest::qWaitFor([&] { return channel->RenderFrame(1, frame) == 0; }));
    QTRY_COMPARE(presents.load(), shown + 1);
}

void tst_VideoRenderDirect3D9::barsTurnBlackInEveryBufferWhenThePictureShrinks_data()
{
    QTest::addColumn<QSize>("smaller");
    QTest::newRow("converted in place") << QSize(200, 200);
    QTest::newRow("scaled up") << QSize(100, 100);
}

void tst_VideoRenderDirect3D9::barsTurnBlackInEveryBufferWhenThePictureShrinks()
{
    QFETCH(QSize, smaller);
    RenderSurface surface;
    std::atomic<int> presents{0};
    surface.setPresentListener([&presents] { ++presents; });
    surface.setClientGeometry(QRect(0, 0, 400, 200));
    VideoRenderDirect3D9 renderer(&surface, false);
    QCOMPARE(renderer.Init(), 0);
    // With the aspect kept, a 200x200 picture in the 400x200 window is 200 wide at x 100, leaving
    // bars over x 0 to 99 and 300 to 399. The 100x100 picture is scaled up to the same place.
    renderer.SetKeepAspectRatio(1);
    VideoRenderCallback* channel = renderer.AddIncomingRenderStream(1, 0, 0, 0, 1, 1);
    webrtc::I420VideoFrame whole;
    webrtc::I420VideoFrame small;
    QCOMPARE(fillFrame(whole, 400, 200, 235, 128, 128), 0);
    QCOMPARE(fillFrame(small, smaller.width(), smaller.height(), 235, 128, 128), 0);
    auto show = [&](webrtc::I420VideoFrame& frame) {
        const int before = presents;
        // A frame is refused while the last one waits to be presented.
        return QTest::qWaitFor([&] { return channel->RenderFrame(1, frame) == 0; })
               && QTest::qWaitFor([&] { return presents > before; });
    };
    // Every buffer once holds a picture over the whole window.
    for (int i = 0; i < RenderSurface::kBufferCount; ++i)
        QVERIFY(show(whole));
    // Every buffer first held a whole-window picture, so anything left of it in the bars would not
    // be black at x 50 or 350. The bars are checked after each of kBufferCount presents.
    for (int i = 0; i < RenderSurface::kBufferCount; ++i) {
        QVERIFY(show(small));
        QImage shown(400, 200, QImage::Format_RGB32);
        QPainter painter(&shown);
        QVERIFY(surface.paint(painter, shown.rect()));
        painter.end();
        QCOMPARE(shown.pixel(50, 100), qRgb(0, 0, 0));
        QCOMPARE(shown.pixel(350, 100), qRgb(0, 0, 0));
        // The white picture, luma 235, comes out as nearly full red in the centre.
        QVERIFY(qRed(shown.pixel(200, 100)) > 240);
    }
}

QTEST_GUILESS_MAIN(tst_VideoRenderDirect3D9)
#include "tst_VideoRenderDirect3D9.moc"
