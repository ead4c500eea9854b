#pragma once

#include "vokrender_export.h"

#include <cstdint>

namespace webrtc {

// One plane of a video frame: a 64-byte aligned buffer that only grows, so a plane that
// is refilled at the same size never allocates again.
class VOKRENDER_EXPORT FramePlane
{
public:
    FramePlane() = default;
    ~FramePlane();
    FramePlane(const FramePlane&) = delete;
    FramePlane& operator=(const FramePlane&) = delete;

    // -1 unless all three are greater than 0.
    int CreateEmptyPlane(int allocatedSize, int stride, int planeSize);
    // Grows the buffer to size and copies size bytes from source; -1 when growing fails.
    int Copy(int size, int stride, const uint8_t* source);
    // Grows the buffer to at least newSize bytes, keeping the bytes in use.
    int MaybeResize(int newSize);
    void Swap(FramePlane& other);
    void ResetSize() { m_planeSize = 0; }

    uint8_t* Buffer() { return m_buffer; }
    const uint8_t* Buffer() const { return m_buffer; }
    int AllocatedSize() const { return m_allocatedSize; }
    int PlaneSize() const { return m_planeSize; }
    int Stride() const { return m_stride; }
    bool IsZeroSize() const { return m_planeSize == 0; }

private:
    uint8_t* m_buffer = nullptr;
    int m_allocatedSize = 0;
    int m_planeSize = 0;
    int m_stride = 0;
};

} // namespace webrtc
