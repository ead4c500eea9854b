#pragma once

#include "CspDevice.h"

#include <map>
#include <memory>
#include <mutex>

// The handles this library has given out and not yet closed. A handle that is not
// here is refused, so a closed or made-up handle never reaches a transport, and a
// path is opened by one handle at a time.
class OpenDevices
{
public:
    static OpenDevices& instance();

    // Opens path through transport; null when it is already open or cannot be opened.
    CSP_HANDLE open(const CspTransport& transport, const char* path);
    bool isOpen(const char* path) const;
    // The open device of handle, or null.
    CspDevice* find(CSP_HANDLE handle) const;
    // Closes the device; false when handle is not open.
    bool close(CSP_HANDLE handle);

private:
    OpenDevices() = default;

    mutable std::mutex m_mutex;
    std::map<CspDevice*, std::unique_ptr<CspDevice>> m_devices;
};
