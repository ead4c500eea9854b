/*
 * Keeps the open devices in a map keyed by the CspDevice pointer, which is itself the handle given
 * out; one mutex guards the map across open, lookup and close.
 */
#include "OpenDevices.h"

OpenDevices& OpenDevices::instance()
{
    static OpenDevices devices;
    return devices;
}

CSP_HANDLE OpenDevices::open(const CspTransport& transport, const char* path)
{
    // The lock is held over transport.open too, so two opens of one path cannot both succeed.
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& entry : m_devices) {
        if (entry.second->path == path)
            return nullptr;
    }
    void* io = transport.open(transport.context, path);
    if (!io)
        return nullptr;
    auto device = std::make_unique<CspDevice>(CspDevice{transport, io, path});
    CspDevice* handle = device.get();
    m_devices.emplace(handle, std::move(device));
    return handle;
}

bool OpenDevices::isOpen(const char* path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& entry : m_devices) {
        if (entry.second->path == path)
            return true;
    }
    return false;
}

CspDevice* OpenDevices::find(CSP_HANDLE handle) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_devices.find(handle);
    return it == m_devices.end() ? nullptr : it->second.get();
}

bool OpenDevices::close(CSP_HANDLE handle)
{
    // The entry leaves the map under the lock, but the transport is closed after it is released,
    // so other lookups do not wait on the close.
    std::unique_ptr<CspDevice> device;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_devices.find(handle);
        if (it == m_devices.end())
            return false;
        device = std::move(it->second);
        m_devices.erase(it);
    }
    device->transport.close(device->transport.context, device->io);
    return true;
}
