#pragma once

#include "Tokenlink.h"

// The transport over hidapi (hidraw). Input reports come back with a report id byte 0
// in front, as the token sends unnumbered reports.
class HidapiTransport
{
public:
    static CspTransport table();
};
