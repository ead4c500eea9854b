/*
 * Tests FrameScaler's Configure and ScaleFrame on I420VideoFrame. They check which format pairs
 * and sizes Configure accepts, the error codes ScaleFrame returns before and after it is
 * configured, and that an input whose size differs from the configured source is refused. They
 * also check where black bars land when the source and target ratios differ. fillFrame fills
 * frames with flat planes, so any pixel can be checked against either the fill value or bar black,
 * which is luma 16 and chroma 128.
 */
#include "FrameScaler.h"
#include "I420VideoFrame.h"
#include "TestFrames.h"
#include "VideoFrameHelpers.h"

#include <QtTest>

using namespace webrtc;

namespace {
// The picture's luma is kept far from the bars' 16, so the edge of a bar shows up in a single
// pixel.
constexpr uint8_t kPictureY = 200;
// This one value is used for both U and V, and it differs from the bars' neutral 128.
constexpr uint8_t kPictureU = 50;
}

class tst_FrameScaler : public QObject
{
    Q_OBJECT

private slots:
    void configureRefuses_data();
    void configureRefuses();
    void scaleFrameFailures();
    void sizeMismatchIsRefused();
    void bars_data();
    void bars();
};

void tst_FrameScaler::configureRefuses_data()
{
    QTest::addColumn<int>("sourceWidth");
    QTest::addColumn<int>("targetHeight");
    QTest::addColumn<int>("sourceType");
    QTest::addColumn<int>("targetType");
    QTest::addColumn<int>("result");
    // Only the source width and the target height vary; the other sides stay at 8. Configure
    // returns 0 when both sides share one of the planar types I420, YV12 or IYUV, and -1 for mixed
    // types, RGB24 or a zero side.
    QTest::newRow("I420") << 8 << 8 << int(kI420) << int(kI420) << 0;
    QTest::newRow("YV12") << 8 << 8 << int(kYV12) << int(kYV12) << 0;
    QTest::newRow("IYUV") << 8 << 8 << int(kIYUV) << int(kIYUV) << 0;
    QTest::newRow("types differ") << 8 << 8 << int(kI420) << int(kYV12) << -1;
    QTest::newRow("RGB") << 8 << 8 << int(kRGB24) << int(kRGB24) << -1;
    QTest::newRow("zero source") << 0 << 8 << int(kI420) << int(kI420) << -1;
    QTest::newRow("zero target") << 8 << 0 << int(kI420) << int(kI420) << -1;
}

void tst_FrameScaler::configureRefuses()
{
    QFETCH(int, sourceWidth);
    QFETCH(int, targetHeight);
    QFETCH(int, sourceType);
    QFETCH(int, targetType);
    QFETCH(int, result);
    FrameScaler scaler;
    QCOMPARE(scaler.Configure(sourceWidth, 8, 8, targetHeight, sourceType, targetType), result);
}

void tst_FrameScaler::scaleFrameFailures()
{
    FrameScaler scaler;
    I420VideoFrame source;
    I420VideoFrame target;
    // An empty source gives -1 even before the scaler is configured. A filled source on an
    // unconfigured scaler gives -2, so the empty-frame check comes first.
    QCOMPARE(scaler.ScaleFrame(source, target), -1);
    QCOMPARE(fillFrame(source, 8, 8, 1, 2, 3), 0);
    QCOMPARE(scaler.ScaleFrame(source, target), -2);
    // A failed Configure clears the earlier one.
    QCOMPARE(scaler.Configure(8, 8, 4, 4, kI420, kI420), 0);
    // A zero target width fails here.
    QCOMPARE(scaler.Configure(8, 8, 0, 4, kI420, kI420), -1);
    QCOMPARE(scaler.ScaleFrame(source, target), -2);
}

void tst_FrameScaler::sizeMismatchIsRefused()
{
    FrameScaler scaler;
    QCOMPARE(scaler.Configure(640, 480, 320, 240, kI420, kI420), 0);
    I420VideoFrame small;
    QCOMPARE(fillFrame(small, 320, 240, 1, 2, 3), 0);
    I420VideoFrame target;
    // A 320x240 frame against the configured 640x480 gives -1, and the target is left without
    // planes.
    QCOMPARE(scaler.ScaleFrame(small, target), -1);
    QVERIFY(target.IsEmpty());
}

void tst_FrameScaler::bars_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<int>("scaleMode");
    // Black bar extents: Y rows above/below, or Y columns left/right; chroma likewise.
    QTest::addColumn<int>("barTop");
    QTest::addColumn<int>("barBottom");
    QTest::addColumn<int>("barLeft");
    QTest::addColumn<int>("barRight");
    QTest::addColumn<int>("chromaTop");
    QTest::addColumn<int>("chromaLeft");
    // The source and target are both 16:9, so the picture is scaled without bars.
    QTest::newRow("16:9 scaled plainly")
        << QSize(1920, 1080) << QSize(1280, 720) << 1 << 0 << 0 << 0 << 0 << 0 << 0;
    // 1280x1024 fitted to a height of 720 is 720*1280/1024 = 900 wide. That leaves 380 columns,
    // 190 on each side, or 95 in the half-width chroma planes.
    QTest::newRow("pillarbox 5:4")
        << QSize(1280, 1024) << QSize(1280, 720) << 1 << 0 << 0 << 190 << 190 << 0 << 95;
    // 2560x1080 fitted to a width of 1280 is 1280*1080/2560 = 540 high. That leaves 180 rows, 90
    // above and below, or 45 in chroma.
    QTest::newRow("letterbox 64:27")
        << QSize(2560, 1080) << QSize(1280, 720) << 1 << 90 << 90 << 0 << 0 << 45 << 0;
    // A fit would be about 1280*720/1283 ≈ 718 rows high, leaving a gap of 2, yet the row expects
    // no bars at all.
    QTest::newRow("gap of 2 not padded")
        << QSize(1283, 720) << QSize(1280, 720) << 1 << 0 << 0 << 0 << 0 << 0 << 0;
    // In mode 0 the ratio is ignored, so the same 5:4 source that is pillarboxed in mode 1 is
    // stretched without bars.
    QTest::newRow("stretch mode ignores ratio")
        << QSize(1280, 1024) << QSize(1280, 720) << 0 << 0 << 0 << 0 << 0 << 0 << 0;
}

void tst_FrameScaler::bars()
{
    QFETCH(QSize, source);
    QFETCH(QSize, target);
    QFETCH(int, scaleMode);
    QFETCH(int, barTop);
    QFETCH(int, barBottom);
    QFETCH(int, barLeft);
    QFETCH(int, barRight);
    QFETCH(int, chromaTop);
    QFETCH(int, chromaLeft);

    I420VideoFrame in;
    QCOMPARE(fillFrame(in, source.width(), source.height(), kPictureY, kPictureU, kPictureU), 0);
    // The input frame's scaleMode chooses between keeping the ratio with bars (1) and stretching
    // (0), and the output is expected to carry the same mode.
    in.scaleMode = scaleMode;
    FrameScaler scaler;
    QCOMPARE(scaler.Configure(source.width(), source.height(), target.width(), target.height(),
                              kI420, kI420),
             0);
    I420VideoFrame out;
    QCOMPARE(scaler.ScaleFrame(in, out), 0);
    QCOMPARE(out.Width(), target.width());
    QCOMPARE(out.Height(), target.height());
    QCOMPARE(out.scaleMode, scaleMode);

    const int W = target.width();
    const int H = target.height();
    const uint8_t* y = out.PlaneBuffer(kYPlane);
    // Pixels are indexed by the plane's stride, not by the width, because rows may be padded.
    auto lumaAt = [&](int x, int row) { return int(y[row * out.PlaneStride(kYPlane) + x]); };
    auto chromaAt = [&](int plane, int x, int row) {
        return int(out.PlaneBuffer(plane)[row * out.PlaneStride(plane) + x]);
    };
    const int middleX = W / 2;
    const int middleY = H / 2;
    // The centre lies inside the picture in every row of the table.
    QCOMPARE(lumaAt(middleX, middleY), int(kPictureY));
    // Each bar is 16 up to its edge, then the picture starts.
    if (barTop) {
        // The top bar runs from row 0 to barTop-1 and the picture starts at barTop; the bottom bar
        // is checked the same way from H-barBottom.
        QCOMPARE(lumaAt(middleX, 0), 16);
        QCOMPARE(lumaAt(middleX, barTop - 1), 16);
        QCOMPARE(lumaAt(middleX, barTop), int(kPictureY));
        QCOMPARE(lumaAt(middleX, H - barBottom - 1), int(kPictureY));
        QCOMPARE(lumaAt(middleX, H - barBottom), 16);
        QCOMPARE(lumaAt(middleX, H - 1), 16);
        for (int plane : {kUPlane, kVPlane}) {
            // Chroma is subsampled 2x2, so it is read at half the luma coordinates. (H+1)/2-1 is
            // the last chroma row, which lies in the bottom bar.
            QCOMPARE(chromaAt(plane, middleX / 2, chromaTop - 1), 128);
            QCOMPARE(chromaAt(plane, middleX / 2, chromaTop), int(kPictureU));
            QCOMPARE(chromaAt(plane, middleX / 2, (H + 1) / 2 - 1), 128);
        }
    } else if (barLeft) {
        QCOMPARE(lumaAt(0, middleY), 16);
        QCOMPARE(lumaAt(barLeft - 1, middleY), 16);
        QCOMPARE(lumaAt(barLeft, middleY), int(kPictureY));
        QCOMPARE(lumaAt(W - barRight - 1, middleY), int(kPictureY));
        QCOMPARE(lumaAt(W - barRight, middleY), 16);
        // The bottom-right corner lies in the right bar.
        QCOMPARE(lumaAt(W - 1, H - 1), 16);
        for (int plane : {kUPlane, kVPlane}) {
            QCOMPARE(chromaAt(plane, chromaLeft - 1, 0), 128);
            QCOMPARE(chromaAt(plane, chromaLeft, 0), int(kPictureU));
            QCOMPARE(chromaAt(plane, (W + 1) / 2 - 1, (H + 1) / 2 - 1), 128);
        }
    } else {
        // With no bars, opposite corners both carry the picture.
        QCOMPARE(lumaAt(0, 0), int(kPictureY));
        QCOMPARE(lumaAt(W - 1, H - 1), int(kPictureY));
        QCOMPARE(chromaAt(kUPlane, 0, 0), int(kPictureU));
    }
}

QTEST_APPLESS_MAIN(tst_FrameScaler)
#include "tst_FrameScaler.moc"
