/*
 * Owns one aligned pixel buffer of a frame together with its allocated size, used size and stride.
 * The buffer only grows: MaybeResize reallocates when a larger size is asked for and keeps the
 * used bytes. Swap exchanges buffers between planes without copying.
 */
#include "FramePlane.h"

#include "AlignedAllocator.h"

#include <cstring>
#include <utility>

namespace webrtc {

FramePlane::~FramePlane()
{
    AlignedAllocator::Free(m_buffer);
}

int FramePlane::CreateEmptyPlane(int allocatedSize, int stride, int planeSize)
{
    if (allocatedSize <= 0 || stride <= 0 || planeSize <= 0)
        return -1;
    m_stride = stride;
    if (MaybeResize(allocatedSize) < 0)
        return -1;
    m_planeSize = planeSize;
    return 0;
}

int FramePlane::Copy(int size, int stride, const uint8_t* source)
{
    if (MaybeResize(size) < 0)
        return -1;
    std::memcpy(m_buffer, source, static_cast<size_t>(size));
    m_planeSize = size;
    m_stride = stride;
    return 0;
}

int FramePlane::MaybeResize(int newSize)
{
    if (newSize <= 0)
        return -1;
    // A request at or below the current allocation keeps the buffer and its old contents.
    if (newSize <= m_allocatedSize)
        return 0;
    auto* grown = static_cast<uint8_t*>(AlignedAllocator::Allocate(static_cast<size_t>(newSize)));
    if (!grown)
        return -1;
    // Only the used bytes are carried over, not the whole old allocation.
    if (m_buffer && m_planeSize > 0)
        std::memcpy(grown, m_buffer, static_cast<size_t>(m_planeSize));
    AlignedAllocator::Free(m_buffer);
    m_buffer = grown;
    m_allocatedSize = newSize;
    return 0;
}

void FramePlane::Swap(FramePlane& other)
{
    std::swap(m_buffer, other.m_buffer);
    std::swap(m_allocatedSize, other.m_allocatedSize);
    std::swap(m_planeSize, other.m_planeSize);
    std::swap(m_stride, other.m_stride);
}

} // namespace webrtc
