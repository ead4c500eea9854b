/*
 * Holds an I420 picture as three FramePlane buffers plus width, height, timestamps and a scale
 * mode. CreateEmpty sizes the planes for given strides, CreateFromPlanes and CopyFrom copy pixel
 * data in, and Swap exchanges everything with another frame without copying. ValidateDimensions is
 * the common check: positive sizes, and strides wide enough for the luma row and the half-width
 * chroma rows.
 */
#include "I420VideoFrame.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace webrtc {

int I420VideoFrame::AddReference()
{
    return -1;
}

int I420VideoFrame::DropReference()
{
    return -1;
}

int I420VideoFrame::CreateEmpty(int width, int height, int strideY, int strideU, int strideV)
{
    if (ValidateDimensions(width, height, strideY, strideU, strideV) < 0)
        return -1;
    // Chroma rows round up: height 481 gives 241 rows per chroma plane.
    const int chromaRows = (height + 1) / 2;
    // Checked in 64 bits before the int products below: a stride of 65536 by a height of 40000 is
    // about 2.6e9, above INT_MAX, and is refused.
    if (static_cast<int64_t>(strideY) * height > INT_MAX
        || static_cast<int64_t>(std::max(strideU, strideV)) * chromaRows > INT_MAX)
        return -1;
    m_width = width;
    m_height = height;
    const int sizeY = strideY * height;
    const int sizeU = strideU * chromaRows;
    const int sizeV = strideV * chromaRows;
    // Timestamps are reset; the plane bytes are not cleared and may hold earlier contents.
    m_timestamp = 0;
    m_ntpTimeMs = 0;
    m_renderTimeMs = 0;
    if (m_yPlane.CreateEmptyPlane(sizeY, strideY, sizeY) < 0
        || m_uPlane.CreateEmptyPlane(sizeU, strideU, sizeU) < 0
        || m_vPlane.CreateEmptyPlane(sizeV, strideV, sizeV) < 0)
        return -1;
    return 0;
}

int I420VideoFrame::CreateFromPlanes(int sizeY, const uint8_t* bufferY, int sizeU,
                                     const uint8_t* bufferU, int sizeV, const uint8_t* bufferV,
                                     int width, int height, int strideY, int strideU, int strideV)
{
    if (sizeY <= 0 || sizeU <= 0 || sizeV <= 0 || !bufferY || !bufferU || !bufferV)
        return -1;
    if (ValidateDimensions(width, height, strideY, strideU, strideV) < 0)
        return -1;
    if (m_yPlane.Copy(sizeY, strideY, bufferY) < 0 || m_uPlane.Copy(sizeU, strideU, bufferU) < 0
        || m_vPlane.Copy(sizeV, strideV, bufferV) < 0)
        return -1;
    // Width and height change only after all three copies succeed.
    m_width = width;
    m_height = height;
    return 0;
}

int I420VideoFrame::CopyFrom(const I420VideoFrame& other)
{
    if (&other == this)
        return 0;
    // The whole allocated size of each plane is copied, not only the used part, so strides and
    // padding carry over.
    const int result = CreateFromPlanes(
        other.PlaneAllocatedSize(kYPlane), other.PlaneBuffer(kYPlane),
        other.PlaneAllocatedSize(kUPlane), other.PlaneBuffer(kUPlane),
        other.PlaneAllocatedSize(kVPlane), other.PlaneBuffer(kVPlane), other.Width(),
        other.Height(), other.PlaneStride(kYPlane), other.PlaneStride(kUPlane),
        other.PlaneStride(kVPlane));
    // Timestamps and scale mode follow only on success.
    if (result == 0) {
        m_timestamp = other.m_timestamp;
        m_ntpTimeMs = other.m_ntpTimeMs;
        m_renderTimeMs = other.m_renderTimeMs;
        scaleMode = other.scaleMode;
    }
    return result;
}

I420VideoFrame* I420VideoFrame::Clone() const
{
    // The caller owns the result, which is nullptr when the copy fails.
    auto* copy = new I420VideoFrame;
    if (copy->CopyFrom(*this) < 0) {
        delete copy;
        return nullptr;
    }
    return copy;
}

void I420VideoFrame::Swap(I420VideoFrame& other)
{
    // Buffers are exchanged, not copied, whatever the frame size.
    m_yPlane.Swap(other.m_yPlane);
    m_uPlane.Swap(other.m_uPlane);
    m_vPlane.Swap(other.m_vPlane);
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
    std::swap(m_timestamp, other.m_timestamp);
    std::swap(m_ntpTimeMs, other.m_ntpTimeMs);
    std::swap(m_renderTimeMs, other.m_renderTimeMs);
    std::swap(scaleMode, other.scaleMode);
}

uint8_t* I420VideoFrame::PlaneBuffer(int planeNumber)
{
    FramePlane* p = plane(planeNumber);
    return p ? p->Buffer() : nullptr;
}

const uint8_t* I420VideoFrame::PlaneBuffer(int planeNumber) const
{
    const FramePlane* p = plane(planeNumber);
    return p ? p->Buffer() : nullptr;
}

int I420VideoFrame::PlaneAllocatedSize(int planeNumber) const
{
    const FramePlane* p = plane(planeNumber);
    return p ? p->AllocatedSize() : -1;
}

int I420VideoFrame::PlaneStride(int planeNumber) const
{
    const FramePlane* p = plane(planeNumber);
    return p ? p->Stride() : -1;
}

int I420VideoFrame::SetWidth(int width)
{
    // The new width must still fit the current strides: with a luma stride of 640, width 641 is
    // refused.
    if (ValidateDimensions(width, m_height, m_yPlane.Stride(), m_uPlane.Stride(), m_vPlane.Stride())
        < 0)
        return -1;
    m_width = width;
    return 0;
}

int I420VideoFrame::SetHeight(int height)
{
    if (ValidateDimensions(m_width, height, m_yPlane.Stride(), m_uPlane.Stride(), m_vPlane.Stride())
        < 0)
        return -1;
    m_height = height;
    return 0;
}

bool I420VideoFrame::IsEmpty() const
{
    // Empty only when all three planes have zero size.
    return m_yPlane.IsZeroSize() && m_uPlane.IsZeroSize() && m_vPlane.IsZeroSize();
}

void I420VideoFrame::ClearSizes()
{
    m_yPlane.ResetSize();
    m_uPlane.ResetSize();
    m_vPlane.ResetSize();
}

int I420VideoFrame::ValidateDimensions(int width, int height, int strideY, int strideU,
                                       int strideV) const
{
    // Width 641 needs chroma strides of at least 321.
    const int halfWidth = (width + 1) / 2;
    if (width <= 0 || height <= 0 || strideY < width || strideU < halfWidth || strideV < halfWidth)
        return -1;
    return 0;
}

FramePlane* I420VideoFrame::plane(int planeNumber)
{
    switch (planeNumber) {
    case kYPlane:
        return &m_yPlane;
    case kUPlane:
        return &m_uPlane;
    case kVPlane:
        return &m_vPlane;
    // An unknown plane number yields nullptr, which the accessors above turn into nullptr or -1.
    default:
        return nullptr;
    }
}

const FramePlane* I420VideoFrame::plane(int planeNumber) const
{
    return const_cast<I420VideoFrame*>(this)->plane(planeNumber);
}

} // namespace webrtc
