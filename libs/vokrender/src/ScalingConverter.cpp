/*
 * Scales and converts an I420 frame to ARGB, one target row at a time. convert walks the target
 * rows with libyuv's 16.16 slopes. For each row it fetches the one or two source rows it needs
 * through sourceRow, which converts them into two cached slots. It then blends them vertically
 * into a third row and filters that row horizontally into the target.
 */
#include "ScalingConverter.h"

#include "I420VideoFrame.h"

#include <libyuv/convert_argb.h>
#include <libyuv/cpu_id.h>
#include <libyuv/row.h>
#include <libyuv/scale.h>
#include <libyuv/scale_row.h>

#include <cstring>

using webrtc::I420VideoFrame;

namespace {

// The widest row the 16.16 column filter takes.
constexpr int kWidestSource = 32767;

} // namespace

ScalingConverter::ScalingConverter()
    : m_interpolate(libyuv::InterpolateRow_C)
    , m_filterColumns(libyuv::ScaleARGBFilterCols_C)
{
    // The same row functions libyuv's own bilinear ARGB scale picks on this processor.
#if defined(HAS_INTERPOLATEROW_SSSE3)
    if (libyuv::TestCpuFlag(libyuv::kCpuHasSSSE3))
        m_interpolate = libyuv::InterpolateRow_Any_SSSE3;
#endif
#if defined(HAS_INTERPOLATEROW_AVX2)
    // Checked after SSSE3, so the AVX2 row function wins when both are present.
    if (libyuv::TestCpuFlag(libyuv::kCpuHasAVX2))
        m_interpolate = libyuv::InterpolateRow_Any_AVX2;
#endif
#if defined(HAS_SCALEARGBFILTERCOLS_SSSE3)
    if (libyuv::TestCpuFlag(libyuv::kCpuHasSSSE3))
        m_filterColumns = libyuv::ScaleARGBFilterCols_SSSE3;
#endif
}

bool ScalingConverter::convert(const I420VideoFrame& frame, uint8_t* target, int bytesPerLine,
                               const QSize& size)
{
    const int width = frame.Width();
    const int height = frame.Height();
    // Wider frames would overflow the 16.16 positions the filter uses.
    if (!target || frame.IsEmpty() || width <= 0 || height <= 0 || width > kWidestSource
        || size.isEmpty())
        return false;
    if (width != m_width) {
        m_width = width;
        // One extra pixel per row holds the duplicated last pixel.
        m_rowBytes = (size_t(width) + 1) * 4;
        m_rows.assign(m_rowBytes * 3, 0);
    }
    // The cached rows belong to the previous frame, so they are invalidated on every call.
    m_rowIn[0] = m_rowIn[1] = -1;
    uint8_t* blended = m_rows.data() + 2 * m_rowBytes;

    int x = 0;
    int y = 0;
    int dx = 0;
    int dy = 0;
    libyuv::ScaleSlope(width, height, size.width(), size.height(), libyuv::kFilterBilinear, &x, &y,
                       &dx, &dy);
    const int lastY = (height - 1) << 16;
    for (int row = 0; row < size.height(); ++row) {
        // Clamping keeps the lower row inside the frame: at the last row the fraction is zero, so
        // only that row is read.
        if (y > lastY)
            y = lastY;
        // Bits 8 to 15 give the lower row's weight out of 256: y 0x18000 reads rows 1 and 2, half
        // and half.
        const int fraction = (y >> 8) & 255;
        const uint8_t* upper = sourceRow(frame, y >> 16);
        // A fraction of zero reads the upper row alone.
        const uint8_t* lower = fraction ? sourceRow(frame, (y >> 16) + 1) : upper;
        // The lower row is passed as an offset from the upper one, since both lie in m_rows.
        m_interpolate(blended, upper, lower - upper, int(m_rowBytes), fraction);
        m_filterColumns(target + ptrdiff_t(row) * bytesPerLine, blended, size.width(), x, dx);
        y += dy;
    }
    return true;
}

const uint8_t* ScalingConverter::sourceRow(const I420VideoFrame& frame, int row)
{
    // Neighbouring rows differ in parity, so the two a target row blends never meet.
    const int slot = row & 1;
    uint8_t* pixels = m_rows.data() + size_t(slot) * m_rowBytes;
    if (m_rowIn[slot] == row)
        return pixels;
    // Chroma planes have half the rows, so source rows 4 and 5 share chroma row 2.
    const int chromaRow = row / 2;
    libyuv::I420ToARGB(
        frame.PlaneBuffer(webrtc::kYPlane) + ptrdiff_t(row) * frame.PlaneStride(webrtc::kYPlane), 0,
        frame.PlaneBuffer(webrtc::kUPlane)
            + ptrdiff_t(chromaRow) * frame.PlaneStride(webrtc::kUPlane),
        0,
        frame.PlaneBuffer(webrtc::kVPlane)
            + ptrdiff_t(chromaRow) * frame.PlaneStride(webrtc::kVPlane),
        0, pixels, 0, m_width, 1);
    std::memcpy(pixels + size_t(m_width) * 4, pixels + size_t(m_width - 1) * 4, 4);
    m_rowIn[slot] = row;
    return pixels;
}
