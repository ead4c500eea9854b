/*
 * Adapts hidapi to the CspTransport table; the context is ignored and each device pointer is a
 * hid_device.
 */
#include "HidapiTransport.h"

#include <hidapi/hidapi.h>

namespace {

void enumerate(void*, unsigned short vendorId, unsigned short productId, CspFoundDevice found,
               void* user)
{
    hid_device_info* devices = hid_enumerate(vendorId, productId);
    for (hid_device_info* info = devices; info; info = info->next)
        found(user, info->path, info->vendor_id, info->product_id);
    // Paths passed to found live only until the enumeration is freed here.
    hid_free_enumeration(devices);
}

void* open(void*, const char* path)
{
    return hid_open_path(path);
}

int write(void*, void* device, const unsigned char* report, size_t length)
{
    const int written = hid_write(static_cast<hid_device*>(device), report, length);
    // Anything short of the whole report counts as failure.
    return written == static_cast<int>(length) ? 0 : -1;
}

int read(void*, void* device, unsigned char* report, size_t length, int timeoutMs)
{
    if (length < 2)
        return -1;
    // hidapi gives the data without a report id, so byte 0 is set to 0 and n bytes read count as n
    // + 1; 0 on timeout and -1 pass through.
    report[0] = 0;
    const int got = hid_read_timeout(static_cast<hid_device*>(device), report + 1, length - 1,
                                     timeoutMs);
    return got <= 0 ? got : got + 1;
}

void close(void*, void* device)
{
    hid_close(static_cast<hid_device*>(device));
}

} // namespace

CspTransport HidapiTransport::table()
{
    return CspTransport{nullptr, enumerate, open, write, read, close};
}
