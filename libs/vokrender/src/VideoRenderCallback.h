#pragma once

#include <cstdint>

namespace webrtc {
class I420VideoFrame;
}

// Receiver of frames for one stream: the stream's frame entry, a renderer's channel or
// an external receiver. The frame may be swapped with buffers of the receiver's own.
class VideoRenderCallback
{
public:
    virtual ~VideoRenderCallback() = default;
    virtual int32_t RenderFrame(uint32_t streamId, webrtc::I420VideoFrame& frame) = 0;
};
