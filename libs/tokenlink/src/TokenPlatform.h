#pragma once

#include "Tokenlink.h"

#include <mutex>
#include <string>

// The process-wide pieces the library reaches out to: the HID transport and the sink
// of the self-test's messages.
class TokenPlatform
{
public:
    static TokenPlatform& instance();

    CspTransport transport() const;
    void setTransport(const CspTransport* transport);

    void message(const std::string& text) const;
    void setMessageSink(CspMessageSink sink, void* user);

private:
    TokenPlatform();

    mutable std::mutex m_mutex;
    CspTransport m_transport;
    CspMessageSink m_sink = nullptr;
    void* m_sinkUser = nullptr;
};
