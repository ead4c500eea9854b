/*
 * Wraps libyuv conversions between I420 frames and other pixel layouts, which are named by the
 * video type constants. FourCCOf maps each type to the libyuv FourCC that ConvertFrameTo and
 * ConvertFrameFrom pass on, and FrameBufferSize gives the tightly packed byte count. PackFrame
 * copies a frame into one contiguous buffer, and the mirror functions flip the picture between two
 * frames of equal size. The converting functions return -1 when their checks fail, and otherwise
 * libyuv's result or a byte count.
 */
#include "VideoFrameHelpers.h"

#include "I420VideoFrame.h"

#include <libyuv/convert.h>
#include <libyuv/convert_argb.h>
#include <libyuv/convert_from.h>
#include <libyuv/planar_functions.h>
#include <libyuv/rotate.h>
#include <libyuv/video_common.h>

namespace webrtc {

namespace {

int chromaSize(int width, int height)
{
    // Chroma planes round odd sizes up: 5 by 3 pixels give 3 by 2 chroma samples.
    return ((width + 1) / 2) * ((height + 1) / 2);
}

// Bytes per pixel of the packed formats; 0 for planar or unknown ones.
int packedBytesPerPixel(int videoType)
{
    switch (videoType) {
    case kRGB24:
        return 3;
    case kABGR:
    case kARGB:
    case kBGRA:
        return 4;
    case kARGB4444:
    case kRGB565:
    case kARGB1555:
    case kYUY2:
    case kUYVY:
        return 2;
    default:
        return 0;
    }
}

bool isI420Layout(int videoType)
{
    // These planar layouts take the frame width as their default target stride.
    return videoType == kI420 || videoType == kIYUV || videoType == kYV12;
}

libyuv::RotationMode rotationMode(int degrees)
{
    switch (degrees) {
    case 90:
        return libyuv::kRotate90;
    case 180:
        return libyuv::kRotate180;
    case 270:
        return libyuv::kRotate270;
    default:
        // Any other angle, negative ones included, means no rotation.
        return libyuv::kRotate0;
    }
}

} // namespace

int FrameBufferSize(int videoType, int width, int height)
{
    switch (videoType) {
    case kI420:
    case kIYUV:
    case kYV12:
    case kNV21:
    case kNV12:
        // Example: 640 by 480 needs 307200 luma bytes plus 2 times 76800 chroma bytes, 460800 in
        // all.
        return width * height + 2 * chromaSize(width, height);
    case kRGB24:
        return 3 * width * height;
    case kARGB:
    case kBGRA:
        return 4 * width * height;
    case kARGB4444:
    case kRGB565:
    case kARGB1555:
    case kYUY2:
    case kUYVY:
        return 2 * width * height;
    default:
        // Types without a fixed size per frame, such as MJPG, give -1.
        return -1;
    }
}

int64_t FourCCOf(int videoType)
{
    switch (videoType) {
    case kI420:
        return libyuv::FOURCC_I420;
    case kIYUV:
    case kYV12:
        return libyuv::FOURCC_YV12;
    case kRGB24:
        return libyuv::FOURCC_24BG;
    case kABGR:
        return libyuv::FOURCC_ABGR;
    case kARGB:
        return libyuv::FOURCC_ARGB;
    case kARGB4444:
        return libyuv::FOURCC_R444;
    case kRGB565:
        return libyuv::FOURCC_RGBP;
    case kARGB1555:
        return libyuv::FOURCC_RGBO;
    case kYUY2:
        return libyuv::FOURCC_YUY2;
    case kUYVY:
        return libyuv::FOURCC_UYVY;
    case kMJPG:
        return libyuv::FOURCC_MJPG;
    case kNV21:
        return libyuv::FOURCC_NV21;
    case kNV12:
        return libyuv::FOURCC_NV12;
    case kBGRA:
        return libyuv::FOURCC_BGRA;
    default:
        return -1;
    }
}

int ConvertFrameTo(const I420VideoFrame& frame, int videoType, int targetStride, uint8_t* target)
{
    const int64_t fourcc = FourCCOf(videoType);
    if (fourcc < 0 || !target || frame.IsEmpty())
        return -1;
    // A zero stride means tightly packed rows: 640 ARGB pixels give 2560 bytes.
    if (targetStride == 0)
        targetStride = isI420Layout(videoType) ? frame.Width()
                                               : frame.Width() * packedBytesPerPixel(videoType);
    return libyuv::ConvertFromI420(
        frame.PlaneBuffer(kYPlane), frame.PlaneStride(kYPlane), frame.PlaneBuffer(kUPlane),
        frame.PlaneStride(kUPlane), frame.PlaneBuffer(kVPlane), frame.PlaneStride(kVPlane), target,
        targetStride, frame.Width(), frame.Height(), static_cast<uint32_t>(fourcc));
}

int ConvertFrameFrom(int videoType, const uint8_t* source, int cropX, int cropY, int sourceWidth,
                     int sourceHeight, size_t sampleSize, int rotation, I420VideoFrame& target)
{
    const int64_t fourcc = FourCCOf(videoType);
    // A negative height asks libyuv for a vertically flipped source; a height of zero is refused.
    if (fourcc < 0 || !source || sourceWidth <= 0 || sourceHeight == 0)
        return -1;
    const libyuv::RotationMode mode = rotationMode(rotation);
    const int height = sourceHeight < 0 ? -sourceHeight : sourceHeight;
    const bool swapped = mode == libyuv::kRotate90 || mode == libyuv::kRotate270;
    // Rotating by 90 or 270 swaps the sides: a 640 by 480 source becomes 480 by 640, with chroma
    // rows 240 wide.
    const int targetWidth = swapped ? height : sourceWidth;
    const int targetHeight = swapped ? sourceWidth : height;
    const int halfWidth = (targetWidth + 1) / 2;
    // The target is set up with tight strides, so the luma stride equals the width.
    if (target.CreateEmpty(targetWidth, targetHeight, targetWidth, halfWidth, halfWidth) < 0)
        return -1;
    // The crop keeps the full source size, so only the crop offsets choose where the picture is
    // read.
    return libyuv::ConvertToI420(
        source, sampleSize, target.PlaneBuffer(kYPlane), target.PlaneStride(kYPlane),
        target.PlaneBuffer(kUPlane), target.PlaneStride(kUPlane), target.PlaneBuffer(kVPlane),
        target.PlaneStride(kVPlane), cropX, cropY, sourceWidth, sourceHeight, sourceWidth, height,
        mode, static_cast<uint32_t>(fourcc));
}

int PackFrame(const I420VideoFrame& frame, size_t bufferSize, uint8_t* buffer)
{
    if (frame.IsEmpty() || !buffer)
        return -1;
    const int width = frame.Width();
    const int height = frame.Height();
    const int needed = FrameBufferSize(kI420, width, height);
    // The buffer must hold the tight size; on success that size is returned.
    if (bufferSize < static_cast<size_t>(needed))
        return -1;
    const int halfWidth = (width + 1) / 2;
    // The planes are laid out Y, U, V one after another, with no row padding.
    uint8_t* u = buffer + width * height;
    uint8_t* v = u + chromaSize(width, height);
    const int result = libyuv::I420Copy(frame.PlaneBuffer(kYPlane), frame.PlaneStride(kYPlane),
                                        frame.PlaneBuffer(kUPlane), frame.PlaneStride(kUPlane),
                                        frame.PlaneBuffer(kVPlane), frame.PlaneStride(kVPlane),
                                        buffer, width, u, halfWidth, v, halfWidth, width, height);
    return result == 0 ? needed : -1;
}

namespace {

int mirror(const I420VideoFrame& source, I420VideoFrame& target, bool leftRight)
{
    // Both frames must already exist with the same size; the target is not resized.
    if (source.Width() != target.Width() || source.Height() != target.Height() || source.IsEmpty()
        || target.IsEmpty())
        return -1;
    auto copy = leftRight ? libyuv::I420Mirror : libyuv::I420Copy;
    // A copy with negated height turns the picture upside down.
    const int height = leftRight ? source.Height() : -source.Height();
    return copy(source.PlaneBuffer(kYPlane), source.PlaneStride(kYPlane),
                source.PlaneBuffer(kUPlane), source.PlaneStride(kUPlane),
                source.PlaneBuffer(kVPlane), source.PlaneStride(kVPlane),
                target.PlaneBuffer(kYPlane), target.PlaneStride(kYPlane),
                target.PlaneBuffer(kUPlane), target.PlaneStride(kUPlane),
                target.PlaneBuffer(kVPlane), target.PlaneStride(kVPlane), source.Width(), height);
}

} // namespace

int MirrorFrameLeftRight(const I420VideoFrame& source, I420VideoFrame& target)
{
    return mirror(source, target, true);
}

int MirrorFrameUpDown(const I420VideoFrame& source, I420VideoFrame& target)
{
    return mirror(source, target, false);
}

int ExpandRgb24ToArgb(const uint8_t* source, uint8_t* target, int width, int height,
                      int targetStride)
{
    if (!source || !target || width <= 0 || height <= 0)
        return -1;
    if (targetStride == 0)
        targetStride = width;
    // targetStride counts pixels and is turned into bytes here; the source rows are taken as
    // tightly packed.
    return libyuv::RGB24ToARGB(source, 3 * width, target, 4 * targetStride, width, height);
}

} // namespace webrtc
