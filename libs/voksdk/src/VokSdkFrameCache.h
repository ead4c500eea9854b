#pragma once

#include "voksdk_export.h"
#include "VokSdk.h"

#include <array>
#include <mutex>
#include <vector>

namespace Vok {

// The newest remote screen frames (at most six), copied in on the media core's thread
// and handed on to the registered callback. A slot that leaves the cache keeps its
// buffers for the next frame of the same size, so a steady stream allocates nothing.
class VOKSDK_AUTOTEST_EXPORT VokSdkFrameCache
{
public:
    static constexpr int kCapacity = 6;
    // The render flag of a data-share (remote screen) frame, the one flag it hands on.
    static constexpr int kDataShareFlag = 4;

    // Set under the cache mutex: once this returns, the previous callback is no longer
    // called.
    void setCallBack(VokSdk::CallBack* callBack);

    // Copies an I420 frame (chroma planes ((width+1)/2) x ((height+1)/2)) into the cache,
    // then calls the callback with the newest cached frame, all under the mutex. A frame
    // without planes or with a size below 1 is not cached; the callback is never called
    // before a first frame was cached.
    void deliver(const unsigned char* y, const unsigned char* u, const unsigned char* v, int width,
                 int height);

    int size() const;
    // Plane buffers allocated so far.
    int allocationCount() const;

private:
    struct Frame
    {
        std::vector<unsigned char> y;
        std::vector<unsigned char> u;
        std::vector<unsigned char> v;
        int width = 0;
        int height = 0;
    };

    void append(const unsigned char* y, const unsigned char* u, const unsigned char* v, int width,
                int height);
    void fill(std::vector<unsigned char>& plane, const unsigned char* source, size_t bytes,
              bool reuse);

    mutable std::mutex m_mutex;
    std::array<Frame, kCapacity> m_frames;
    int m_oldest = 0;
    int m_count = 0;
    Frame* m_newest = nullptr;
    VokSdk::CallBack* m_callBack = nullptr;
    int m_allocations = 0;
};

} // namespace Vok
