#pragma once

class VokEngineCore;

// The share-stream ("dual stream") state of this terminal: idle, sending its own screen
// or receiving the share terminal's screen. Used on the engine worker.
class DualStream
{
public:
    enum State { kDualStatusIdle = 0, kDualStatusSendingStream = 1, kDualStatusRecvingStream = 2 };

    explicit DualStream(VokEngineCore& core);

    State state() const { return m_state; }
    void reset();

    void toIdle();
    void toSending();
    void toReceiving();

    // Set while another terminal's request to share waits for this chair's answer; an
    // own share stopped meanwhile is not released.
    bool shareRequestMark = false;

private:
    VokEngineCore& m_core;
    State m_state = kDualStatusIdle;
};
