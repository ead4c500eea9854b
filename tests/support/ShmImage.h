#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

// An image of the screen's default visual in a shared memory segment both a client and
// the X server use, for the benchmarks' references; the segment goes with the object.
// One thread at a time.
class ShmImage
{
public:
    ShmImage(Display* display, int width, int height);
    ~ShmImage();
    ShmImage(const ShmImage&) = delete;
    ShmImage& operator=(const ShmImage&) = delete;

    XImage* image() const { return m_image; }
    // The segment, for a pixmap over the same memory.
    XShmSegmentInfo* segment() { return &m_shm; }

private:
    Display* m_display;
    XImage* m_image = nullptr;
    XShmSegmentInfo m_shm{};
};
