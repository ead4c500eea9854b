#pragma once

#include "Tokenlink.h"

#include <string>

// Runs every token operation once on the first token found and reports each step
// through the message sink. Private keys are never part of a message.
class TokenSelfTest
{
public:
    // 0, or the code of the failing step; CSP_BAD_ARGUMENT when not enabled.
    int run();

private:
    int runSteps(CSP_HANDLE handle);
    static int fail(const char* message, int result);
};
