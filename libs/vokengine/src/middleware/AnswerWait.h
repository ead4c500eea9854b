#pragma once

// One request that waits for the call-signalling library's answer: since when, and
// whether the engine has given up on it. Used on the engine worker, or under the engine
// mutex.
class AnswerWait
{
public:
    // The request went out at now (seconds).
    void start(long now);
    // True once, when the answer has not come within timeout seconds of the start: the
    // engine gives up and reports the failure itself.
    bool expire(long now, int timeout);
    // The answer came. True when the engine had already given up on it: the caller was
    // told of the failure and the answer must change nothing.
    bool takeLateAnswer();
    // Waits for nothing any more, late answers included.
    void reset();

private:
    long m_since = 0;
    bool m_waiting = false;
    bool m_givenUp = false;
};
