#pragma once

// A window that shows the projected screen registers one of these with the controller
// (DovControl::addFrameSink) and removes it in its destructor (removeFrameSink).
//
// The call runs on the media thread, synchronously, for every received frame. The planes
// belong to the caller and are valid only during the call, so a sink copies what it keeps
// before it returns. A sink reads no widget or meeting state that the GUI thread changes
// without a lock; DovControl::currentProjectorId() is safe to read. The first argument is
// the flag of the stream the frame came on, as the meeting SDK passes it; the projecting
// terminal is currentProjectorId(). A sink must not add or remove sinks from inside the
// call.
class DovFrameSink
{
public:
    virtual ~DovFrameSink() = default;

    virtual void showShareData(int flag, unsigned char* y, unsigned char* u, unsigned char* v,
                               int width, int height) = 0;
};
