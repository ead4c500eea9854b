/*
 * Tests I420VideoFrame and AlignedAllocator. Compile-time asserts keep frames and planes from
 * being copied implicitly, so pixels move only through CopyFrom, Clone or Swap. The slots check a
 * new frame's defaults, plane sizes and 64-byte alignment from CreateEmpty, stride validation,
 * out-of-range plane numbers, and refusals that leave a frame unchanged. They also check copying,
 * cloning and swapping, and buffer reuse across ClearSizes and refills, counted through
 * AllocationCount. fillFrame gives a frame a size and flat Y, U and V values.
 */
#include "AlignedAllocator.h"
#include "I420VideoFrame.h"
#include "TestFrames.h"

#include <QtTest>

#include <memory>
#include <type_traits>

using namespace webrtc;

// These asserts fail the build if copy construction or copy assignment becomes available, which
// would let full pixel copies happen by accident.
static_assert(!std::is_copy_constructible<I420VideoFrame>::value, "frames copy only on purpose");
static_assert(!std::is_copy_assignable<I420VideoFrame>::value, "frames copy only on purpose");
static_assert(!std::is_copy_constructible<FramePlane>::value, "planes copy only on purpose");

class tst_I420VideoFrame : public QObject
{
    Q_OBJECT

private slots:
    void newFrameIsEmpty();
    void createEmptySizesPlanes_data();
    void createEmptySizesPlanes();
    void validateDimensions_data();
    void validateDimensions();
    void badPlaneNumber();
    void createFromPlanesRefusesBadInput_data();
    void createFromPlanesRefusesBadInput();
    void copyFromCopiesPixelsAndStamps();
    void cloneOfUnfilledFrameIsNull();
    void swapExchangesWithoutCopying();
    void clearSizesKeepsBuffers();
    void refillAtSameSizeDoesNotAllocate();
    void setWidthValidates();
    void allocatorAlignsAndRefusesBadAlignment_data();
    void allocatorAlignsAndRefusesBadAlignment();
};

void tst_I420VideoFrame::newFrameIsEmpty()
{
    I420VideoFrame frame;
    QVERIFY(frame.IsEmpty());
    QCOMPARE(frame.Width(), 0);
    QCOMPARE(frame.RenderTimeMs(), int64_t(0));
    QCOMPARE(frame.scaleMode, 0);
    QVERIFY(!frame.PlaneBuffer(kYPlane));
    // On a new frame both reference calls return -1, and NativeHandle is null.
    QCOMPARE(frame.AddReference(), -1);
    QCOMPARE(frame.DropReference(), -1);
    QVERIFY(!frame.NativeHandle());
}

void tst_I420VideoFrame::createEmptySizesPlanes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("strideY");
    QTest::addColumn<int>("strideUV");
    QTest::addColumn<int>("sizeY");
    QTest::addColumn<int>("sizeUV");
    // For a width of 5, the chroma stride is (5+1)/2 = 3 and there are (3+1)/2 = 2 chroma rows.
    // That gives Y 5*3 = 15 bytes and each chroma plane 3*2 = 6.
    QTest::newRow("odd 5x3") << 5 << 3 << 5 << 3 << 15 << 6;
    QTest::newRow("even 4x2") << 4 << 2 << 4 << 2 << 8 << 2;
    QTest::newRow("1x1") << 1 << 1 << 1 << 1 << 1 << 1;
    // The allocated size follows the stride, not the width: 8*3 = 24 for Y and 4*2 = 8 for each
    // chroma plane.
    QTest::newRow("padded strides") << 5 << 3 << 8 << 4 << 24 << 8;
    // Chroma here is 960 wide by 540 rows.
    QTest::newRow("1080p") << 1920 << 1080 << 1920 << 960 << 1920 * 1080 << 960 * 540;
}

void tst_I420VideoFrame::createEmptySizesPlanes()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, strideY);
    QFETCH(int, strideUV);
    QFETCH(int, sizeY);
    QFETCH(int, sizeUV);
    I420VideoFrame frame;
    // CreateEmpty is expected to reset the render time of 77 to 0 but keep scaleMode at 1.
    frame.SetRenderTimeMs(77);
    frame.scaleMode = 1;
    QCOMPARE(frame.CreateEmpty(width, height, strideY, strideUV, strideUV), 0);
    QCOMPARE(frame.PlaneAllocatedSize(kYPlane), sizeY);
    QCOMPARE(frame.PlaneAllocatedSize(kUPlane), sizeUV);
    QCOMPARE(frame.PlaneAllocatedSize(kVPlane), sizeUV);
    QCOMPARE(frame.PlaneStride(kUPlane), strideUV);
    QCOMPARE(frame.RenderTimeMs(), int64_t(0));
    QCOMPARE(frame.scaleMode, 1);
    QVERIFY(!frame.IsEmpty());
    // Each of the three planes must start on a 64-byte boundary.
    for (int plane = kYPlane; plane <= kVPlane; ++plane)
        QCOMPARE(reinterpret_cast<uintptr_t>(frame.PlaneBuffer(plane)) % 64, uintptr_t(0));
}

void tst_I420VideoFrame::validateDimensions_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("strideY");
    QTest::addColumn<int>("strideU");
    QTest::addColumn<int>("strideV");
    QTest::addColumn<int>("result");
    QTest::newRow("ok") << 5 << 3 << 5 << 3 << 3 << 0;
    // A chroma stride must be at least (width+1)/2, which is 3 here, and the Y stride at least the
    // width. A non-positive width or height fails.
    QTest::newRow("U stride too small") << 5 << 3 << 5 << 2 << 3 << -1;
    QTest::newRow("V stride too small") << 5 << 3 << 5 << 3 << 2 << -1;
    QTest::newRow("Y stride too small") << 5 << 3 << 4 << 3 << 3 << -1;
    QTest::newRow("zero width") << 0 << 3 << 5 << 3 << 3 << -1;
    QTest::newRow("negative height") << 5 << -1 << 5 << 3 << 3 << -1;
}

void tst_I420VideoFrame::validateDimensions()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, strideY);
    QFETCH(int, strideU);
    QFETCH(int, strideV);
    QFETCH(int, result);
    I420VideoFrame frame;
    QCOMPARE(frame.ValidateDimensions(width, height, strideY, strideU, strideV), result);
    // CreateEmpty applies the same checks. On failure it leaves the frame empty with a width of 0.
    QCOMPARE(frame.CreateEmpty(width, height, strideY, strideU, strideV), result);
    if (result < 0) {
        QVERIFY(frame.IsEmpty());
        QCOMPARE(frame.Width(), 0);
    }
}

void tst_I420VideoFrame::badPlaneNumber()
{
    I420VideoFrame frame;
    QCOMPARE(fillFrame(frame, 4, 4, 1, 2, 3), 0);
    const I420VideoFrame& constFrame = frame;
    // -1 and 3 lie just outside kYPlane..kVPlane. Both the const and non-const accessors must
    // return null, and the size and stride calls return -1.
    for (int plane : {-1, 3}) {
        QVERIFY(!frame.PlaneBuffer(plane));
        QVERIFY(!constFrame.PlaneBuffer(plane));
        QCOMPARE(frame.PlaneAllocatedSize(plane), -1);
        QCOMPARE(frame.PlaneStride(plane), -1);
    }
}

void tst_I420VideoFrame::createFromPlanesRefusesBadInput_data()
{
    QTest::addColumn<int>("sizeY");
    QTest::addColumn<int>("sizeU");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("strideU");
    QTest::newRow("zero Y size") << 0 << 4 << 4 << 2;
    QTest::newRow("negative U size") << 16 << -1 << 4 << 2;
    // A U stride of 1 is below (4+1)/2 = 2.
    QTest::newRow("bad stride") << 16 << 4 << 4 << 1;
    QTest::newRow("zero width") << 16 << 4 << 0 << 2;
}

void tst_I420VideoFrame::createFromPlanesRefusesBadInput()
{
    QFETCH(int, sizeY);
    QFETCH(int, sizeU);
    QFETCH(int, width);
    QFETCH(int, strideU);
    // The same sixteen zero bytes serve as every source plane. V keeps size 4, the height is 4,
    // the Y stride is 4 and the V stride is 2, so only the column under test is wrong.
    const uint8_t bytes[16] = {};
    I420VideoFrame frame;
    // The frame is first filled at 2x2 with 9s, so a refused call can be seen to leave both its
    // size and its pixels untouched.
    QCOMPARE(fillFrame(frame, 2, 2, 9, 9, 9), 0);
    QCOMPARE(frame.CreateFromPlanes(sizeY, bytes, sizeU, bytes, 4, bytes, width, 4, 4, strideU, 2),
             -1);
    // Left unchanged.
    QCOMPARE(frame.Width(), 2);
    QCOMPARE(frame.PlaneBuffer(kYPlane)[0], uint8_t(9));
}

void tst_I420VideoFrame::copyFromCopiesPixelsAndStamps()
{
    I420VideoFrame source;
    QCOMPARE(fillFrame(source, 6, 4, 50, 60, 70), 0);
    source.SetTimestamp(11);
    source.SetNtpTimeMs(22);
    source.SetRenderTimeMs(33);
    source.scaleMode = 1;
    I420VideoFrame copy;
    QCOMPARE(copy.CopyFrom(source), 0);
    QCOMPARE(copy.Width(), 6);
    QCOMPARE(copy.Height(), 4);
    QCOMPARE(copy.Timestamp(), uint32_t(11));
    QCOMPARE(copy.NtpTimeMs(), int64_t(22));
    QCOMPARE(copy.RenderTimeMs(), int64_t(33));
    QCOMPARE(copy.scaleMode, 1);
    // The copy owns separate buffers. In a 6x4 frame the V plane is 3 by 2, so index 5 is its last
    // byte.
    QVERIFY(copy.PlaneBuffer(kYPlane) != source.PlaneBuffer(kYPlane));
    QCOMPARE(copy.PlaneBuffer(kVPlane)[5], uint8_t(70));

    // Clone returns a frame that the caller owns, and the test holds it in a unique_ptr.
    std::unique_ptr<I420VideoFrame> clone(source.Clone());
    QVERIFY(clone);
    QCOMPARE(clone->PlaneBuffer(kUPlane)[0], uint8_t(60));
}

void tst_I420VideoFrame::cloneOfUnfilledFrameIsNull()
{
    I420VideoFrame frame;
    // Cloning a frame that was never filled returns null. CopyFrom from such a frame returns -1
    // and keeps the target's 2x2 content.
    QVERIFY(!frame.Clone());
    I420VideoFrame target;
    QCOMPARE(fillFrame(target, 2, 2, 1, 1, 1), 0);
    QCOMPARE(target.CopyFrom(frame), -1);
    QCOMPARE(target.Width(), 2);
}

void tst_I420VideoFrame::swapExchangesWithoutCopying()
{
    I420VideoFrame a;
    I420VideoFrame b;
    QCOMPARE(fillFrame(a, 4, 2, 1, 2, 3), 0);
    a.SetRenderTimeMs(5);
    a.scaleMode = 1;
    const uint8_t* bufferA = a.PlaneBuffer(kYPlane);
    // Swap hands b the same Y buffer pointer along with the size, render time and scaleMode, and
    // leaves a empty with a width of 0.
    a.Swap(b);
    QVERIFY(a.IsEmpty());
    QCOMPARE(a.Width(), 0);
    QCOMPARE(b.PlaneBuffer(kYPlane), bufferA);
    QCOMPARE(b.Width(), 4);
    QCOMPARE(b.RenderTimeMs(), int64_t(5));
    QCOMPARE(b.scaleMode, 1);
}

void tst_I420VideoFrame::clearSizesKeepsBuffers()
{
    I420VideoFrame frame;
    QCOMPARE(fillFrame(frame, 4, 4, 1, 2, 3), 0);
    const uint8_t* buffer = frame.PlaneBuffer(kYPlane);
    // ClearSizes empties the frame but keeps the same buffer and its 16-byte allocation for later
    // refills.
    frame.ClearSizes();
    QVERIFY(frame.IsEmpty());
    QCOMPARE(frame.PlaneBuffer(kYPlane), buffer);
    QCOMPARE(frame.PlaneAllocatedSize(kYPlane), 16);
}

void tst_I420VideoFrame::refillAtSameSizeDoesNotAllocate()
{
    I420VideoFrame frame;
    QCOMPARE(fillFrame(frame, 64, 48, 1, 2, 3), 0);
    // The allocator's count is taken after the first fill. Ten rounds of refilling at the same
    // size and at a smaller one must leave it unchanged, so the existing buffers are reused.
    const uint64_t before = AlignedAllocator::AllocationCount();
    for (int i = 0; i < 10; ++i) {
        frame.ClearSizes();
        QCOMPARE(fillFrame(frame, 64, 48, 1, 2, 3), 0);
        QCOMPARE(fillFrame(frame, 32, 24, 1, 2, 3), 0);
    }
    QCOMPARE(AlignedAllocator::AllocationCount(), before);
}

void tst_I420VideoFrame::setWidthValidates()
{
    I420VideoFrame frame;
    QCOMPARE(fillFrame(frame, 4, 4, 1, 2, 3), 0);
    // A width of 3 fits the existing stride of 4, but 5 does not, and the refused call leaves the
    // width at 3. SetHeight refuses 0.
    QCOMPARE(frame.SetWidth(3), 0);
    QCOMPARE(frame.Width(), 3);
    QCOMPARE(frame.SetWidth(5), -1);
    QCOMPARE(frame.Width(), 3);
    QCOMPARE(frame.SetHeight(0), -1);
    QCOMPARE(frame.SetHeight(9), 0);
}

void tst_I420VideoFrame::allocatorAlignsAndRefusesBadAlignment_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("valid");
    // The alignment must be a nonzero power of two and the size nonzero. 48 fails, while 1 and
    // 4096 pass.
    QTest::newRow("64") << 100 << 64 << true;
    QTest::newRow("4") << 3 << 4 << true;
    QTest::newRow("1") << 3 << 1 << true;
    QTest::newRow("4096") << 10 << 4096 << true;
    QTest::newRow("not a power of two") << 100 << 48 << false;
    QTest::newRow("zero alignment") << 100 << 0 << false;
    QTest::newRow("zero size") << 0 << 64 << false;
}

void tst_I420VideoFrame::allocatorAlignsAndRefusesBadAlignment()
{
    QFETCH(int, size);
    QFETCH(int, alignment);
    QFETCH(bool, valid);
    void* memory = AlignedAllocator::Allocate(size_t(size), size_t(alignment));
    QCOMPARE(memory != nullptr, valid);
    if (memory) {
        QCOMPARE(reinterpret_cast<uintptr_t>(memory) % uintptr_t(alignment), uintptr_t(0));
        // Writing every requested byte makes the whole block be touched. Free is called in every
        // row, including the rows where Allocate returned null.
        std::memset(memory, 0xab, size_t(size));
    }
    AlignedAllocator::Free(memory);
}

QTEST_APPLESS_MAIN(tst_I420VideoFrame)
#include "tst_I420VideoFrame.moc"
