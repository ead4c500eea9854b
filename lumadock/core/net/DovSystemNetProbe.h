#pragma once

#include "net/DovNetProbe.h"

// The system's answers: the resolver, a TCP socket, the system ping program and the
// state of the network interfaces.
class DovSystemNetProbe : public DovNetProbe
{
public:
    bool resolves(const QString& host) override;
    bool connects(const QString& host, quint16 port, int timeoutMs) override;
    // Runs "ping -c 4 -- HOST" (four echo requests) and judges its exit status: 0 means
    // the host answered. A ping that cannot start or outlasts the time counts as no
    // answer.
    bool answersPing(const QString& host, int timeoutMs) override;
    // True when an interface other than the loopback is up and running.
    bool isOnline() override;
};
