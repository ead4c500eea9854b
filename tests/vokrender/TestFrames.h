#pragma once

#include "I420VideoFrame.h"

#include <cstring>

// Fills frame with one colour at the given size, packed strides.
inline int fillFrame(webrtc::I420VideoFrame& frame, int width, int height, uint8_t y, uint8_t u,
                     uint8_t v)
{
    const int half = (width + 1) / 2;
    if (frame.CreateEmpty(width, height, width, half, half) < 0)
        return -1;
    std::memset(frame.PlaneBuffer(webrtc::kYPlane), y, static_cast<size_t>(width * height));
    const size_t chroma = static_cast<size_t>(half * ((height + 1) / 2));
    std::memset(frame.PlaneBuffer(webrtc::kUPlane), u, chroma);
    std::memset(frame.PlaneBuffer(webrtc::kVPlane), v, chroma);
    return 0;
}

// Paints the Y rows of the upper half white and of the lower half black.
inline void paintTopWhite(webrtc::I420VideoFrame& frame)
{
    const int stride = frame.PlaneStride(webrtc::kYPlane);
    for (int row = 0; row < frame.Height(); ++row)
        std::memset(frame.PlaneBuffer(webrtc::kYPlane) + row * stride,
                    row < frame.Height() / 2 ? 235 : 16, static_cast<size_t>(frame.Width()));
}
