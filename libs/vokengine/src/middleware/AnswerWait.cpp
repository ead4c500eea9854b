/*
 * Tracks one request's answer: start() arms it, expire() fires once after the timeout and marks it
 * given up, and takeLateAnswer() or reset() disarm it.
 */
#include "AnswerWait.h"

void AnswerWait::start(long now)
{
    m_since = now;
    m_waiting = true;
    m_givenUp = false;
}

bool AnswerWait::expire(long now, int timeout)
{
    if (!m_waiting || now - m_since < timeout)
        return false;
    m_waiting = false;
    m_givenUp = true;
    return true;
}

bool AnswerWait::takeLateAnswer()
{
    const bool late = m_givenUp;
    m_waiting = false;
    m_givenUp = false;
    return late;
}

void AnswerWait::reset()
{
    m_waiting = false;
    m_givenUp = false;
}
