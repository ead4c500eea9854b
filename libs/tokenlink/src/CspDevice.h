#pragma once

#include "Tokenlink.h"

#include <string>

// An opened token: the transport it was opened with and the transport's device.
struct CspDevice
{
    CspTransport transport;
    void* io;
    std::string path;
};
