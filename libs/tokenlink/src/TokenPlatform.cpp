/*
 * Holds the process-wide transport and message sink behind one mutex; it starts with the hidapi
 * transport and no sink.
 */
#include "TokenPlatform.h"

#include "HidapiTransport.h"

#include <cstdio>

TokenPlatform& TokenPlatform::instance()
{
    static TokenPlatform platform;
    return platform;
}

TokenPlatform::TokenPlatform()
    : m_transport(HidapiTransport::table())
{
}

CspTransport TokenPlatform::transport() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returned by value, so a caller keeps the table it got even if another thread installs a new
    // one.
    return m_transport;
}

void TokenPlatform::setTransport(const CspTransport* transport)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_transport = transport ? *transport : HidapiTransport::table();
}

void TokenPlatform::message(const std::string& text) const
{
    CspMessageSink sink;
    void* user;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        sink = m_sink;
        user = m_sinkUser;
    }
    // Called after the lock is released, so a sink may itself call setMessageSink without
    // deadlocking on the mutex.
    if (sink)
        sink(user, text.c_str());
    else
        std::fprintf(stderr, "Tokenlink: %s\n", text.c_str());
}

void TokenPlatform::setMessageSink(CspMessageSink sink, void* user)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sink = sink;
    m_sinkUser = user;
}
