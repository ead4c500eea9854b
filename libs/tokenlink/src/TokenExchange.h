#pragma once

#include "CspDevice.h"

#include <string>

// One command exchange with an opened token: the command text goes out as one output
// report (report id 0, command length, command bytes), one input report comes back
// (report id, answer length N big-endian, N answer bytes ending in the status word).
class TokenExchange
{
public:
    explicit TokenExchange(CspDevice& device);

    // Sends command (hex text) and writes the answer as hex text into out, which holds
    // outSize bytes: the answer's data when the status word is 90 00 ("9000" when
    // there is no data), else the whole answer with its status word. An answer that
    // does not fit leaves out empty and returns CSP_BAD_ANSWER.
    int run(const std::string& command, char* out, size_t outSize);

private:
    int send(const std::string& command);
    int receive(std::string& answer, bool& accepted);

    CspDevice& m_device;
};
