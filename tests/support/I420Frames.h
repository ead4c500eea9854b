#pragma once

#include "BenchmarkHelpers.h"

#include <libyuv/convert_argb.h>

#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

// The frames the watch-path benchmarks feed, packed I420 of even size (strides width,
// width/2, width/2), and their reference: one libyuv conversion to ARGB.
namespace I420Frames {

// A frame all of one grey.
inline std::vector<unsigned char> grey(int width, int height, uint8_t luma)
{
    const size_t lumaBytes = size_t(width) * size_t(height);
    std::vector<unsigned char> frame(lumaBytes + lumaBytes / 2, 128);
    std::fill_n(frame.begin(), lumaBytes, luma);
    return frame;
}

// The planes of a frame of that size.
struct Planes
{
    Planes(std::vector<unsigned char>& frame, int frameWidth, int frameHeight)
        : y(frame.data())
        , u(y + frameWidth * frameHeight)
        , v(u + frameWidth * frameHeight / 4)
        , width(frameWidth)
        , height(frameHeight)
    {
    }
    unsigned char* y;
    unsigned char* u;
    unsigned char* v;
    int width;
    int height;
};

inline void toArgb(const Planes& frame, QImage& picture)
{
    libyuv::I420ToARGB(frame.y, frame.width, frame.u, frame.width / 2, frame.v, frame.width / 2,
                       picture.bits(), int(picture.bytesPerLine()), frame.width, frame.height);
}

// The CPU time of one conversion, in a loop over the same frame and picture: what the
// conversion costs with both in the cache.
inline double warmConversionMs(const Planes& frame, QImage& picture)
{
    const int conversions = 50;
    const double before = BenchmarkHelpers::threadCpuMs();
    for (int i = 0; i < conversions; ++i)
        toArgb(frame, picture);
    return (BenchmarkHelpers::threadCpuMs() - before) / conversions;
}

// Hands count frames, in turn, to deliver at a steady rate on a thread of its own, as
// the media core hands its decoded frames on.
class Feeder
{
public:
    using Deliver = std::function<void(const Planes& frame)>;

    // frames: made beforehand, so that making them is not counted.
    Feeder(std::vector<std::vector<unsigned char>>& frames, int width, int height, int count,
           int framesPerSecond, Deliver deliver)
        : m_thread([=, &frames] { run(frames, width, height, count, framesPerSecond, deliver); })
    {
    }
    ~Feeder() { finish(); }
    Feeder(const Feeder&) = delete;
    Feeder& operator=(const Feeder&) = delete;

    // Waits for the last frame; the figure below is complete afterwards.
    void finish()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    // The CPU time of the deliveries.
    double cpuMs = 0;

private:
    void run(std::vector<std::vector<unsigned char>>& frames, int width, int height, int count,
             int framesPerSecond, const Deliver& deliver)
    {
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i) {
            const Planes frame(frames[size_t(i) % frames.size()], width, height);
            const double before = BenchmarkHelpers::threadCpuMs();
            deliver(frame);
            cpuMs += BenchmarkHelpers::threadCpuMs() - before;
            next += std::chrono::microseconds(1000000 / framesPerSecond);
            std::this_thread::sleep_until(next);
        }
    }

    std::thread m_thread;
};

} // namespace I420Frames
