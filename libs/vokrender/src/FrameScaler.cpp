/*
 * Scales I420 frames with libyuv between sizes set by Configure, which must succeed before
 * ScaleFrame. ScaleFrame sizes the target with tight strides and, in most cases, scales the whole
 * frame into it. For a source in scale mode 1 it keeps the picture's ratio: sources wider than
 * 16:9 are letterboxed and narrower ones pillarboxed, with the bars filled in black in every
 * plane.
 */
#include "FrameScaler.h"

#include "I420VideoFrame.h"
#include "VideoFrameHelpers.h"

#include <initializer_list>

#include <libyuv/planar_functions.h>
#include <libyuv/scale.h>

using namespace webrtc;

namespace {

// Black in limited-range YUV: luma 16, neutral chroma 128.
constexpr uint8_t kBlackLuma = 16;
constexpr uint8_t kBlackChroma = 128;

void fill(uint8_t* plane, int stride, int width, int height, uint8_t value)
{
    // Bars of zero width or height are skipped instead of being passed to libyuv.
    if (width > 0 && height > 0)
        libyuv::SetPlane(plane, stride, width, height, value);
}

bool isI420Type(int type)
{
    return type == kI420 || type == kIYUV || type == kYV12;
}

} // namespace

int FrameScaler::Configure(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                           int sourceType, int targetType, int method)
{
    // Cleared first, so a failed call leaves the scaler unconfigured and ScaleFrame returns -2.
    m_set = false;
    if (sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 || targetHeight <= 0)
        return -1;
    if (sourceType != targetType || !isI420Type(sourceType))
        return -1;
    m_sourceWidth = sourceWidth;
    m_sourceHeight = sourceHeight;
    m_targetWidth = targetWidth;
    m_targetHeight = targetHeight;
    m_method = method;
    m_set = true;
    return 0;
}

int FrameScaler::ScaleFrame(const I420VideoFrame& source, I420VideoFrame& target)
{
    if (source.IsEmpty())
        return -1;
    if (!m_set)
        return -2;
    // The source is read at its own size; a frame of another size than configured
    // would be read past its planes.
    if (source.Width() != m_sourceWidth || source.Height() != m_sourceHeight)
        return -1;
    const int halfWidth = (m_targetWidth + 1) / 2;
    if (target.CreateEmpty(m_targetWidth, m_targetHeight, m_targetWidth, halfWidth, halfWidth) < 0)
        return -1;
    if (source.scaleMode != 1)
        return scaleInto(source, target, 0, 0, 0, 0, m_targetWidth, m_targetHeight);

    const int w = source.Width();
    const int h = source.Height();
    // 1920x800 gives 16*800/9 = 1422 < 1920, so it is letterboxed; 640x480 gives 853 > 640, so it
    // is pillarboxed; 640x360 gives exactly 640 and is scaled whole.
    const int sixteenByNine = 16 * h / 9;
    if (w > sixteenByNine)
        letterbox(source, target);
    else if (w < sixteenByNine)
        pillarbox(source, target);
    else
        scaleInto(source, target, 0, 0, 0, 0, m_targetWidth, m_targetHeight);
    // Only this path copies the scale mode to the target.
    target.scaleMode = source.scaleMode;
    return 0;
}

int FrameScaler::scaleInto(const I420VideoFrame& source, I420VideoFrame& target, int x, int chromaX,
                           int y, int chromaY, int width, int height) const
{
    const int strideY = target.PlaneStride(kYPlane);
    const int strideU = target.PlaneStride(kUPlane);
    const int strideV = target.PlaneStride(kVPlane);
    // m_method is passed as libyuv's FilterMode, in which 3 is its box filter; x, y and the chroma
    // offsets place the picture inside the target planes.
    return libyuv::I420Scale(
        source.PlaneBuffer(kYPlane), source.PlaneStride(kYPlane), source.PlaneBuffer(kUPlane),
        source.PlaneStride(kUPlane), source.PlaneBuffer(kVPlane), source.PlaneStride(kVPlane),
        source.Width(), source.Height(), target.PlaneBuffer(kYPlane) + y * strideY + x, strideY,
        target.PlaneBuffer(kUPlane) + chromaY * strideU + chromaX, strideU,
        target.PlaneBuffer(kVPlane) + chromaY * strideV + chromaX, strideV, width, height,
        static_cast<libyuv::FilterMode>(m_method));
}

void FrameScaler::letterbox(const I420VideoFrame& source, I420VideoFrame& target) const
{
    const int W = m_targetWidth;
    const int H = m_targetHeight;
    // Source 1920x800 into 640x480: p = 800*640/1920 = 266, top = 107, half = 133, chromaRows =
    // 240, chromaTop = 54, leaving bars of 107 luma rows above and below and of 54 and 53 chroma
    // rows. A gap of 2 rows or less gets no bar; the picture is stretched instead.
    const int p = source.Height() * W / source.Width();
    if (H - p <= 2) {
        scaleInto(source, target, 0, 0, 0, 0, W, H);
        return;
    }
    const int top = (H - p + 1) >> 1;
    const int half = (p + 1) >> 1;
    const int chromaRows = (H + 1) >> 1;
    const int chromaTop = (chromaRows - half + 1) >> 1;
    scaleInto(source, target, 0, 0, top, chromaTop, W, p);

    const int strideY = target.PlaneStride(kYPlane);
    uint8_t* y = target.PlaneBuffer(kYPlane);
    // Bars span the full stride, padding included.
    fill(y, strideY, strideY, top, kBlackLuma);
    fill(y + (top + p) * strideY, strideY, strideY, H - top - p, kBlackLuma);
    for (int plane : {kUPlane, kVPlane}) {
        const int stride = target.PlaneStride(plane);
        uint8_t* c = target.PlaneBuffer(plane);
        fill(c, stride, stride, chromaTop, kBlackChroma);
        fill(c + (chromaTop + half) * stride, stride, stride, chromaRows - chromaTop - half,
             kBlackChroma);
    }
}

void FrameScaler::pillarbox(const I420VideoFrame& source, I420VideoFrame& target) const
{
    const int W = m_targetWidth;
    const int H = m_targetHeight;
    // Source 640x480 into 640x360: p = 480, left = 80, half = 240, chromaWidth = 320, chromaLeft =
    // 40, leaving luma bars of 80 columns on each side and chroma bars of 40.
    const int p = source.Width() * H / source.Height();
    if (W - p <= 2) {
        scaleInto(source, target, 0, 0, 0, 0, W, H);
        return;
    }
    const int left = (W - p + 1) >> 1;
    const int half = (p + 1) >> 1;
    const int chromaWidth = (W + 1) >> 1;
    const int chromaLeft = (chromaWidth - half + 1) >> 1;
    scaleInto(source, target, left, chromaLeft, 0, 0, p, H);

    const int strideY = target.PlaneStride(kYPlane);
    uint8_t* y = target.PlaneBuffer(kYPlane);
    fill(y, strideY, left, H, kBlackLuma);
    fill(y + left + p, strideY, W - left - p, H, kBlackLuma);
    const int chromaRows = (H + 1) >> 1;
    for (int plane : {kUPlane, kVPlane}) {
        const int stride = target.PlaneStride(plane);
        uint8_t* c = target.PlaneBuffer(plane);
        fill(c, stride, chromaLeft, chromaRows, kBlackChroma);
        fill(c + chromaLeft + half, stride, chromaWidth - chromaLeft - half, chromaRows,
             kBlackChroma);
    }
}
