#pragma once

#include <QString>

// The network look-ups behind the network test. Each call blocks its thread until it has
// an answer or its time is up; the system's probe is DovSystemNetProbe, tests give a
// scripted one.
class DovNetProbe
{
public:
    virtual ~DovNetProbe() = default;

    // Whether the host's name resolves to at least one address.
    virtual bool resolves(const QString& host) = 0;
    // Whether a TCP connection to the host's port opens within the time.
    virtual bool connects(const QString& host, quint16 port, int timeoutMs) = 0;
    // Whether the host answers a ping within the time.
    virtual bool answersPing(const QString& host, int timeoutMs) = 0;
    // Whether the system has a network connection up.
    virtual bool isOnline() = 0;
};
