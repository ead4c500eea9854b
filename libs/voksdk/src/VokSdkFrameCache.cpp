/*
 * Keeps the most recent YUV 4:2:0 frames in a fixed ring of kCapacity slots and hands the newest
 * to the registered callback. Every public method takes m_mutex. deliver copies the planes through
 * append and calls the callback while still holding the mutex. The callback must therefore not
 * call this cache's methods, and the plane pointers it receives are overwritten when that slot is
 * reused.
 */
#include "VokSdkFrameCache.h"

#include <cstring>

namespace Vok {

void VokSdkFrameCache::setCallBack(VokSdk::CallBack* callBack)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_callBack = callBack;
}

void VokSdkFrameCache::deliver(const unsigned char* y, const unsigned char* u,
                               const unsigned char* v, int width, int height)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    append(y, u, v, width, height);
    // The callback needs a stored frame; if append rejected the input, the previous newest frame
    // is sent again.
    if (m_callBack == nullptr || m_newest == nullptr)
        return;
    m_callBack->onShareDataRecieved(kDataShareFlag, m_newest->y.data(), m_newest->u.data(),
                                    m_newest->v.data(), m_newest->width, m_newest->height);
}

int VokSdkFrameCache::size() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_count;
}

int VokSdkFrameCache::allocationCount() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_allocations;
}

void VokSdkFrameCache::append(const unsigned char* y, const unsigned char* u,
                              const unsigned char* v, int width, int height)
{
    if (y == nullptr || u == nullptr || v == nullptr || width < 1 || height < 1)
        return;
    int slot;
    // When the ring is full, the oldest slot is overwritten and the next one becomes oldest.
    // Otherwise the slot after the newest is used, e.g. oldest 3 and count 2 in a ring of 4 gives
    // slot (3 + 2) % 4 = 1.
    if (m_count == kCapacity) {
        slot = m_oldest;
        m_oldest = (m_oldest + 1) % kCapacity;
    } else {
        slot = (m_oldest + m_count) % kCapacity;
        ++m_count;
    }
    Frame& frame = m_frames[slot];
    // A slot keeps its buffers only when the new frame has the same size, so they already hold
    // exactly the bytes needed.
    const bool reuse = frame.width == width && frame.height == height;
    const size_t lumaBytes = size_t(width) * size_t(height);
    // Chroma planes are half size rounded up, e.g. 5 by 3 gives 15 luma bytes and 3 * 2 = 6 bytes
    // per chroma plane. Converting to size_t before multiplying keeps large frames from
    // overflowing int.
    const size_t chromaBytes = size_t((width + 1) / 2) * size_t((height + 1) / 2);
    fill(frame.y, y, lumaBytes, reuse);
    fill(frame.u, u, chromaBytes, reuse);
    fill(frame.v, v, chromaBytes, reuse);
    frame.width = width;
    frame.height = height;
    m_newest = &frame;
}

void VokSdkFrameCache::fill(std::vector<unsigned char>& plane, const unsigned char* source,
                            size_t bytes, bool reuse)
{
    if (!reuse) {
        // A fresh zeroed buffer of the exact size, counted in m_allocations. The source must hold
        // at least bytes contiguous bytes, with no row padding.
        plane = std::vector<unsigned char>(bytes);
        ++m_allocations;
    }
    std::memcpy(plane.data(), source, bytes);
}

} // namespace Vok
