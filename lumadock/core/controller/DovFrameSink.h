#pragma once

namespace webrtc {
class I420VideoFrame;
}

// A window that shows the projected screen registers one of these with the controller
// (DovControl::addFrameSink) and removes it in its destructor (removeFrameSink).
//
// Both calls run on the media thread, synchronously, for every received frame. The planes
// and the frame belong to the caller and are valid only during the call, so a sink copies
// what it keeps before it returns. A sink reads no widget or meeting state that the GUI
// thread changes without a lock; DovControl::currentProjectorId() is safe to read. The
// first argument is what the meeting SDK passes first (the shared stream's flag); the
// projecting terminal is currentProjectorId(). A sink must not add or remove sinks from
// inside these calls.
class DovFrameSink
{
public:
    virtual ~DovFrameSink() = default;

    virtual void showShareData(int termId, unsigned char* y, unsigned char* u, unsigned char* v,
                               int width, int height) = 0;
    virtual void showShareFrame(int termId, webrtc::I420VideoFrame* frame) = 0;
};
