/*
 * Tests the free functions that size, pack, convert, rotate and mirror I420 frames. Frames are
 * built with fillFrame from TestFrames and checked byte by byte, either in their plane buffers or
 * in packed byte vectors. Failures are expected as -1, and successes as 0 or, for PackFrame, as
 * the number of bytes written. Data-driven rows cover every type code from 0 to 16 and the
 * rotation angles.
 */
#include "I420VideoFrame.h"
#include "TestFrames.h"
#include "VideoFrameHelpers.h"

#include <QtTest>

#include <vector>

using namespace webrtc;

class tst_VideoFrameHelpers : public QObject
{
    Q_OBJECT

private slots:
    void bufferSizeAndFourCC_data();
    void bufferSizeAndFourCC();
    void knownColourConverts_data();
    void knownColourConverts();
    void convertToArgbUsesTargetPitch();
    void rotationSwapsSizes_data();
    void rotationSwapsSizes();
    void rotation180TurnsPictureOver();
    void packFrameReadsAtStride();
    void packFrameRefusesSmallBuffer();
    void mirrorNeedsEqualSizes();
    void mirrorUpDownAndLeftRight();
    void expandRgb24ToArgb();
};

void tst_VideoFrameHelpers::bufferSizeAndFourCC_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("fourcc");
    // A 5x3 frame: chroma 3x2.
    QTest::newRow("none") << 0 << -1 << QByteArray();
    // The I420 size is 15 luma bytes plus two 3x2 chroma planes of 6 bytes each, 27 in all. RGB24
    // takes 5 x 3 x 3 = 45 bytes and ARGB 5 x 3 x 4 = 60.
    QTest::newRow("I420") << 1 << 27 << QByteArray("I420");
    QTest::newRow("IYUV") << 2 << 27 << QByteArray("YV12");
    QTest::newRow("RGB24") << 3 << 45 << QByteArray("24BG");
    // ABGR and MJPG have a FourCC but no fixed buffer size, so their size column is -1.
    QTest::newRow("ABGR") << 4 << -1 << QByteArray("ABGR");
    QTest::newRow("ARGB") << 5 << 60 << QByteArray("ARGB");
    QTest::newRow("ARGB4444") << 6 << 30 << QByteArray("R444");
    QTest::newRow("RGB565") << 7 << 30 << QByteArray("RGBP");
    QTest::newRow("ARGB1555") << 8 << 30 << QByteArray("RGBO");
    QTest::newRow("YUY2") << 9 << 30 << QByteArray("YUY2");
    QTest::newRow("YV12") << 10 << 27 << QByteArray("YV12");
    QTest::newRow("UYVY") << 11 << 30 << QByteArray("UYVY");
    QTest::newRow("MJPG") << 12 << -1 << QByteArray("MJPG");
    QTest::newRow("NV21") << 13 << 27 << QByteArray("NV21");
    QTest::newRow("NV12") << 14 << 27 << QByteArray("NV12");
    QTest::newRow("BGRA") << 15 << 60 << QByteArray("BGRA");
    // A code past the last type gives -1 for both the size and the FourCC.
    QTest::newRow("out of range") << 16 << -1 << QByteArray();
}

void tst_VideoFrameHelpers::bufferSizeAndFourCC()
{
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(QByteArray, fourcc);
    QCOMPARE(FrameBufferSize(type, 5, 3), size);
    const int64_t code = FourCCOf(type);
    if (fourcc.isEmpty()) {
        QCOMPARE(code, int64_t(-1));
    } else {
        // The FourCC keeps its first character in the lowest byte, so the text is rebuilt from the
        // bottom byte up.
        const auto bytes = static_cast<uint32_t>(code);
        const char text[5] = {char(bytes & 0xff), char((bytes >> 8) & 0xff),
                              char((bytes >> 16) & 0xff), char(bytes >> 24), 0};
        QCOMPARE(QByteArray(text), fourcc);
    }
}

void tst_VideoFrameHelpers::knownColourConverts_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("u");
    QTest::addColumn<int>("v");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("black") << 16 << 128 << 128 << QColor(0, 0, 0);
    QTest::newRow("white") << 235 << 128 << 128 << QColor(255, 255, 255);
    QTest::newRow("red") << 81 << 90 << 240 << QColor(255, 0, 0);
    QTest::newRow("green") << 145 << 54 << 34 << QColor(0, 255, 0);
    QTest::newRow("blue") << 41 << 240 << 110 << QColor(0, 0, 255);
}

void tst_VideoFrameHelpers::knownColourConverts()
{
    QFETCH(int, y);
    QFETCH(int, u);
    QFETCH(int, v);
    QFETCH(QColor, expected);
    I420VideoFrame frame;
    QCOMPARE(fillFrame(frame, 4, 2, uint8_t(y), uint8_t(u), uint8_t(v)), 0);

    // Conversion rounds, so each channel may differ from the exact colour by up to 4.
    auto near = [](int a, int b) { return qAbs(a - b) <= 4; };
    std::vector<uint8_t> argb(size_t(FrameBufferSize(kARGB, 4, 2)));
    QCOMPARE(ConvertFrameTo(frame, kARGB, 0, argb.data()), 0);
    // ARGB in memory: B, G, R, A.
    QVERIFY2(near(argb[2], expected.red()) && near(argb[1], expected.green())
                 && near(argb[0], expected.blue()) && argb[3] == 255,
             qPrintable(QString("%1 %2 %3").arg(argb[2]).arg(argb[1]).arg(argb[0])));

    // RGB24 stores the same B, G, R order without alpha, three bytes a pixel.
    std::vector<uint8_t> rgb(size_t(FrameBufferSize(kRGB24, 4, 2)));
    QCOMPARE(ConvertFrameTo(frame, kRGB24, 0, rgb.data()), 0);
    QVERIFY(near(rgb[2], expected.red()) && near(rgb[1], expected.green())
            && near(rgb[0], expected.blue()));
}

void tst_VideoFrameHelpers::convertToArgbUsesTargetPitch()
{
    I420VideoFrame frame;
    QCOMPARE(fillFrame(frame, 4, 2, 235, 128, 128), 0);
    // A 4-pixel ARGB row is 16 bytes, so a pitch of 32 leaves 16 bytes of padding after each row.
    const int pitch = 32;
    std::vector<uint8_t> target(size_t(pitch * 2), 0);
    QCOMPARE(ConvertFrameTo(frame, kARGB, pitch, target.data()), 0);
    QCOMPARE(target[pitch], uint8_t(255)); // second row starts at the pitch
    QCOMPARE(target[16], uint8_t(0));      // the padding after row one is untouched
    QCOMPARE(ConvertFrameTo(frame, kUnknown, 0, target.data()), -1);
}

void tst_VideoFrameHelpers::rotationSwapsSizes_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("0") << 0 << 8 << 4;
    QTest::newRow("90") << 90 << 4 << 8;
    QTest::newRow("180") << 180 << 8 << 4;
    QTest::newRow("270") << 270 << 4 << 8;
    // This row expects an angle other than 90, 180 or 270 to keep the 8x4 size, as 0 does.
    QTest::newRow("45 counts as 0") << 45 << 8 << 4;
}

void tst_VideoFrameHelpers::rotationSwapsSizes()
{
    QFETCH(int, rotation);
    QFETCH(int, width);
    QFETCH(int, height);
    // An 8x4 ARGB picture at 4 bytes a pixel: 128 bytes, every one 0x80.
    std::vector<uint8_t> argb(8 * 4 * 4, 0x80);
    I420VideoFrame target;
    QCOMPARE(ConvertFrameFrom(kARGB, argb.data(), 0, 0, 8, 4, argb.size(), rotation, target), 0);
    QCOMPARE(target.Width(), width);
    QCOMPARE(target.Height(), height);
}

void tst_VideoFrameHelpers::rotation180TurnsPictureOver()
{
    I420VideoFrame frame;
    QCOMPARE(fillFrame(frame, 8, 4, 0, 128, 128), 0);
    paintTopWhite(frame);
    std::vector<uint8_t> packed(size_t(FrameBufferSize(kI420, 8, 4)));
    QCOMPARE(PackFrame(frame, packed.size(), packed.data()), int(packed.size()));
    I420VideoFrame turned;
    QCOMPARE(ConvertFrameFrom(kI420, packed.data(), 0, 0, 8, 4, 0, 180, turned), 0);
    // After a half turn the first top-row sample is expected to be 16, and the bottom row,
    // starting at index 3 x 8 = 24, is expected to hold the white value 235.
    QCOMPARE(turned.PlaneBuffer(kYPlane)[0], uint8_t(16));
    QCOMPARE(turned.PlaneBuffer(kYPlane)[3 * 8], uint8_t(235));
}

void tst_VideoFrameHelpers::packFrameReadsAtStride()
{
    I420VideoFrame frame;
    // A 3x3 frame whose planes are wider than the picture: the test writes luma rows 8 bytes apart
    // and chroma rows 4 bytes apart.
    QCOMPARE(frame.CreateEmpty(3, 3, 8, 4, 4), 0);
    // The filler 0xEE marks padding bytes, which must not show up in the packed output.
    std::memset(frame.PlaneBuffer(kYPlane), 0xEE, 24);
    for (int row = 0; row < 3; ++row)
        std::memset(frame.PlaneBuffer(kYPlane) + row * 8, row + 1, 3);
    std::memset(frame.PlaneBuffer(kUPlane), 7, 8);
    std::memset(frame.PlaneBuffer(kVPlane), 9, 8);
    std::vector<uint8_t> packed(100, 0);
    // 9 luma + 2 x (2 x 2) chroma.
    QCOMPARE(PackFrame(frame, packed.size(), packed.data()), 17);
    // Chroma is 2x2 for a 3x3 frame, since (3 + 1) / 2 = 2. Each chroma plane therefore packs 4
    // bytes, taken from the first two bytes of each of its two rows.
    const std::vector<uint8_t> expected{1, 1, 1, 2, 2, 2, 3, 3, 3, 7, 7, 7, 7, 9, 9, 9, 9};
    QCOMPARE(std::vector<uint8_t>(packed.begin(), packed.begin() + 17), expected);
}

void tst_VideoFrameHelpers::packFrameRefusesSmallBuffer()
{
    I420VideoFrame frame;
    std::vector<uint8_t> packed(100);
    // An unfilled frame has nothing to pack and gives -1.
    QCOMPARE(PackFrame(frame, packed.size(), packed.data()), -1);
    QCOMPARE(fillFrame(frame, 4, 4, 1, 2, 3), 0);
    // A 4x4 frame packs 16 + 4 + 4 = 24 bytes, so a buffer one byte short is refused with -1.
    QCOMPARE(PackFrame(frame, 23, packed.data()), -1);
    QCOMPARE(PackFrame(frame, 24, packed.data()), 24);
}

void tst_VideoFrameHelpers::mirrorNeedsEqualSizes()
{
    I420VideoFrame source;
    I420VideoFrame target;
    QCOMPARE(fillFrame(source, 4, 4, 1, 2, 3), 0);
    QCOMPARE(fillFrame(target, 4, 2, 1, 2, 3), 0);
    QCOMPARE(MirrorFrameLeftRight(source, target), -1);
    // Both mirrors refuse a 4x2 target for a 4x4 source.
    QCOMPARE(MirrorFrameUpDown(source, target), -1);
}

void tst_VideoFrameHelpers::mirrorUpDownAndLeftRight()
{
    I420VideoFrame source;
    QCOMPARE(fillFrame(source, 4, 4, 0, 128, 128), 0);
    paintTopWhite(source);
    source.PlaneBuffer(kYPlane)[0] = 100; // top-left corner
    I420VideoFrame target;
    QCOMPARE(fillFrame(target, 4, 4, 0, 0, 0), 0);
    QCOMPARE(MirrorFrameUpDown(source, target), 0);
    // Up-down mirroring is expected to put luma 16 in the top-left corner.
    QCOMPARE(target.PlaneBuffer(kYPlane)[0], uint8_t(16));
    QCOMPARE(target.PlaneBuffer(kYPlane)[12], uint8_t(100)); // now bottom-left
    QCOMPARE(MirrorFrameLeftRight(source, target), 0);
    QCOMPARE(target.PlaneBuffer(kYPlane)[3], uint8_t(100)); // now top-right
    // Left-right mirroring keeps the white top row, so the top-left pixel is the source's white
    // top-right one.
    QCOMPARE(target.PlaneBuffer(kYPlane)[0], uint8_t(235));
}

void tst_VideoFrameHelpers::expandRgb24ToArgb()
{
    const uint8_t rgb[] = {10, 20, 30, 40, 50, 60}; // two pixels, B G R
    std::vector<uint8_t> argb(4 * 4, 0);
    // Each of the two pixels is expected at the start of its own output row, 8 bytes apart. The
    // bytes keep their order, alpha becomes 255 and the 4 bytes in between stay zero.
    QCOMPARE(ExpandRgb24ToArgb(rgb, argb.data(), 1, 2, 2), 0); // stride two pixels
    const std::vector<uint8_t> expected{10, 20, 30, 255, 0, 0, 0, 0, 40, 50, 60, 255, 0, 0, 0, 0};
    QCOMPARE(argb, expected);
    // A null source is refused with -1.
    QCOMPARE(ExpandRgb24ToArgb(nullptr, argb.data(), 1, 1, 0), -1);
}

QTEST_APPLESS_MAIN(tst_VideoFrameHelpers)
#include "tst_VideoFrameHelpers.moc"
