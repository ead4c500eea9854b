#pragma once

#include "vokrender_export.h"
#include "FramePlane.h"

#include <cstdint>

namespace webrtc {

enum PlaneType {
    kYPlane = 0,
    kUPlane = 1,
    kVPlane = 2,
    kNumOfPlanes = 3,
};

// A planar YUV 4:2:0 picture: three separately allocated planes, its size, three time
// stamps and a scale mode. Chroma planes cover (width+1)/2 by (height+1)/2 samples.
// Frames are not copyable by value; use CopyFrom, Clone or Swap.
class VOKRENDER_EXPORT I420VideoFrame
{
public:
    I420VideoFrame() = default;
    virtual ~I420VideoFrame() = default;
    I420VideoFrame(const I420VideoFrame&) = delete;
    I420VideoFrame& operator=(const I420VideoFrame&) = delete;

    // Frames of this system carry no reference count.
    virtual int AddReference();
    virtual int DropReference();

    virtual int CreateEmpty(int width, int height, int strideY, int strideU, int strideV);
    virtual int CreateFromPlanes(int sizeY, const uint8_t* bufferY, int sizeU,
                                 const uint8_t* bufferU, int sizeV, const uint8_t* bufferV,
                                 int width, int height, int strideY, int strideU, int strideV);
    virtual int CopyFrom(const I420VideoFrame& other);
    // A copy owned by the caller, or null when the copy fails.
    virtual I420VideoFrame* Clone() const;
    virtual void Swap(I420VideoFrame& other);

    virtual uint8_t* PlaneBuffer(int plane);
    virtual const uint8_t* PlaneBuffer(int plane) const;
    virtual int PlaneAllocatedSize(int plane) const;
    virtual int PlaneStride(int plane) const;

    virtual int SetWidth(int width);
    virtual int SetHeight(int height);
    virtual int Width() const { return m_width; }
    virtual int Height() const { return m_height; }

    virtual void SetTimestamp(uint32_t timestamp) { m_timestamp = timestamp; }
    virtual uint32_t Timestamp() const { return m_timestamp; }
    virtual void SetNtpTimeMs(int64_t ntpTimeMs) { m_ntpTimeMs = ntpTimeMs; }
    virtual int64_t NtpTimeMs() const { return m_ntpTimeMs; }
    virtual void SetRenderTimeMs(int64_t renderTimeMs) { m_renderTimeMs = renderTimeMs; }
    virtual int64_t RenderTimeMs() const { return m_renderTimeMs; }

    virtual bool IsEmpty() const;
    // Marks the planes empty and keeps their buffers for the next fill.
    virtual void ClearSizes();
    virtual void* NativeHandle() { return nullptr; }

    virtual int ValidateDimensions(int width, int height, int strideY, int strideU,
                                   int strideV) const;

    // 0 stretches a scaled copy to the target size; 1 keeps the aspect ratio with bars.
    int scaleMode = 0;

private:
    FramePlane* plane(int plane);
    const FramePlane* plane(int plane) const;

    FramePlane m_yPlane;
    FramePlane m_uPlane;
    FramePlane m_vPlane;
    int m_width = 0;
    int m_height = 0;
    uint32_t m_timestamp = 0;
    int64_t m_ntpTimeMs = 0;
    int64_t m_renderTimeMs = 0;
};

} // namespace webrtc
