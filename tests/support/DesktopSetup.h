#pragma once

#include <QString>

// The desktop a test labelled x11 runs on, as the X server in DISPLAY has it: a bare
// server, or one where a compositing manager holds the screen's selection. scripts/test
// runs those tests on both.
class DesktopSetup
{
public:
    enum Kind { NoServer, Bare, Composited };

    static Kind current();
    // For a suite's log, e.g. "X server :90, bare".
    static QString describe();
};
