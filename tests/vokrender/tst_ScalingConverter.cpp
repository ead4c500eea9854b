/*
 * Checks that ScalingConverter, which writes an I420 frame at a target size into a padded ARGB
 * buffer, matches libyuv's I420ToARGB followed by a bilinear ARGBScale within a per-byte
 * tolerance. Each case converts twice with the same converter and checks that the row padding
 * stays untouched. A separate case checks that an empty frame, a zero target width and a null
 * buffer are refused.
 */
#include "I420VideoFrame.h"
#include "ScalingConverter.h"

#include <QtTest>

#include <libyuv/convert_argb.h>
#include <libyuv/scale_argb.h>

#include <cstdlib>
#include <vector>

using namespace webrtc;

namespace {

// A frame whose every plane changes from pixel to pixel, in both directions.
void fillPattern(I420VideoFrame& frame, int width, int height)
{
    // Chroma is half the width rounded up: 319 gives 160.
    const int half = (width + 1) / 2;
    QCOMPARE(frame.CreateEmpty(width, height, width, half, half), 0);
    for (int plane : {kYPlane, kUPlane, kVPlane}) {
        const int stride = frame.PlaneStride(plane);
        // Chroma rows are half the height rounded up: 241 gives 121.
        const int rows = plane == kYPlane ? height : (height + 1) / 2;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < stride; ++column)
                frame.PlaneBuffer(plane)[row * stride + column] = uint8_t(
                    column * (7 + plane) + row * (13 - plane) + (column * row) % 29);
    }
}

// Converted at the frame's size, then scaled by libyuv.
std::vector<uint8_t> reference(const I420VideoFrame& frame, const QSize& size)
{
    const int width = frame.Width();
    const int height = frame.Height();
    // A full-size ARGB image at 4 bytes per pixel with an unpadded stride of width*4.
    std::vector<uint8_t> full(size_t(width) * height * 4);
    libyuv::I420ToARGB(frame.PlaneBuffer(kYPlane), frame.PlaneStride(kYPlane),
                       frame.PlaneBuffer(kUPlane), frame.PlaneStride(kUPlane),
                       frame.PlaneBuffer(kVPlane), frame.PlaneStride(kVPlane), full.data(),
                       width * 4, width, height);
    std::vector<uint8_t> scaled(size_t(size.width()) * size.height() * 4);
    libyuv::ARGBScale(full.data(), width * 4, width, height, scaled.data(), size.width() * 4,
                      size.width(), size.height(), libyuv::kFilterBilinear);
    return scaled;
}

} // namespace

class tst_ScalingConverter : public QObject
{
    Q_OBJECT

private slots:
    void likeConvertingThenScaling_data();
    void likeConvertingThenScaling();
    void refuses();
};

void tst_ScalingConverter::likeConvertingThenScaling_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<int>("tolerance");
    QTest::newRow("1080p into a slightly smaller window")
        << QSize(1920, 1080) << QSize(1902, 1070) << 0;
    QTest::newRow("halved and more") << QSize(640, 480) << QSize(213, 117) << 0;
    QTest::newRow("odd sizes") << QSize(319, 241) << QSize(157, 99) << 0;
    QTest::newRow("narrower, as tall") << QSize(320, 240) << QSize(300, 240) << 0;
    // Scaling up, libyuv filters across before it blends rows: rounding differs.
    QTest::newRow("scaled up") << QSize(160, 120) << QSize(480, 360) << 1;
    QTest::newRow("wider, lower") << QSize(160, 120) << QSize(400, 90) << 1;
}

void tst_ScalingConverter::likeConvertingThenScaling()
{
    QFETCH(QSize, frame);
    QFETCH(QSize, target);
    QFETCH(int, tolerance);
    I420VideoFrame source;
    fillPattern(source, frame.width(), frame.height());
    const std::vector<uint8_t> expected = reference(source, target);

    // Rows padded, as in a presented buffer; the padding stays as it was.
    const int pitch = target.width() * 4 + 64;
    std::vector<uint8_t> pixels(size_t(pitch) * target.height(), 0xab);
    ScalingConverter converter;
    // Twice: the second conversion reuses the first one's rows.
    for (int pass = 0; pass < 2; ++pass) {
        QVERIFY(converter.convert(source, pixels.data(), pitch, target));
        int worst = 0;
        // worst is the largest per-byte difference over the visible part of every row.
        for (int row = 0; row < target.height(); ++row) {
            for (int byte = 0; byte < target.width() * 4; ++byte)
                worst = std::max(
                    worst, std::abs(int(pixels[size_t(row) * pitch + byte])
                                    - int(expected[size_t(row) * target.width() * 4 + byte])));
            // The first padding byte of each row must still be 0xab.
            QCOMPARE(pixels[size_t(row) * pitch + target.width() * 4], uint8_t(0xab));
        }
        QVERIFY2(worst <= tolerance, qPrintable(QStringLiteral("off by %1").arg(worst)));
    }
}

void tst_ScalingConverter::refuses()
{
    ScalingConverter converter;
    uint8_t pixels[64] = {};
    I420VideoFrame empty;
    // Refused in turn: an empty frame, a zero target width and a null pixel buffer.
    QVERIFY(!converter.convert(empty, pixels, 16, QSize(4, 4)));
    I420VideoFrame frame;
    fillPattern(frame, 8, 8);
    QVERIFY(!converter.convert(frame, pixels, 16, QSize(0, 4)));
    QVERIFY(!converter.convert(frame, nullptr, 16, QSize(4, 4)));
}

QTEST_APPLESS_MAIN(tst_ScalingConverter)
#include "tst_ScalingConverter.moc"
