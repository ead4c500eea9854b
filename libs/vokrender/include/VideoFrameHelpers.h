#pragma once

#include "vokrender_export.h"

#include <cstddef>
#include <cstdint>

namespace webrtc {

class I420VideoFrame;

// Pixel-format codes of the conversion helpers.
enum VideoType {
    kUnknown = 0,
    kI420 = 1,
    kIYUV = 2,
    kRGB24 = 3,
    kABGR = 4,
    kARGB = 5,
    kARGB4444 = 6,
    kRGB565 = 7,
    kARGB1555 = 8,
    kYUY2 = 9,
    kYV12 = 10,
    kUYVY = 11,
    kMJPG = 12,
    kNV21 = 13,
    kNV12 = 14,
    kBGRA = 15,
};

// Bytes of a w x h frame in the given format; -1 when the type has no fixed size.
VOKRENDER_EXPORT int FrameBufferSize(int videoType, int width, int height);
// The FourCC used when converting; -1 for none.
VOKRENDER_EXPORT int64_t FourCCOf(int videoType);

// Converts an I420 frame into target in the given format. A target stride of 0 means
// the packed stride of that format (bytes per row).
VOKRENDER_EXPORT int ConvertFrameTo(const I420VideoFrame& frame, int videoType, int targetStride,
                                    uint8_t* target);
// Converts packed source bytes into target, made the right size here. Rotation is 0, 90,
// 180 or 270 degrees (anything else counts as 0); 90 and 270 swap width and height.
VOKRENDER_EXPORT int ConvertFrameFrom(int videoType, const uint8_t* source, int cropX, int cropY,
                                      int sourceWidth, int sourceHeight, size_t sampleSize,
                                      int rotation, I420VideoFrame& target);
// Copies the planes into one tightly packed I420 buffer; the bytes written, or -1.
VOKRENDER_EXPORT int PackFrame(const I420VideoFrame& frame, size_t bufferSize, uint8_t* buffer);
// -1 unless both frames have the same size; target must have been created at it.
VOKRENDER_EXPORT int MirrorFrameLeftRight(const I420VideoFrame& source, I420VideoFrame& target);
VOKRENDER_EXPORT int MirrorFrameUpDown(const I420VideoFrame& source, I420VideoFrame& target);
// 24-bit rows (B, G, R) to 32-bit ARGB rows; a target stride (pixels) of 0 means width.
VOKRENDER_EXPORT int ExpandRgb24ToArgb(const uint8_t* source, uint8_t* target, int width,
                                       int height, int targetStride);

} // namespace webrtc
