#pragma once

#include <QString>

// The desktop a test labelled x11 runs on, as the X server in DISPLAY has it: one where
// a compositing manager holds the screen's selection or not. scripts/test runs those tests
// on the desktops of scripts/lib/xvfb.sh, whose name it exports as LUMADOCK_DESKTOP.
class DesktopSetup
{
public:
    enum Kind { NoServer, Uncomposited, Composited };

    static Kind current();
    // For a suite's log, e.g. "X server :90, the openbox desktop, without a compositing
    // manager".
    static QString describe();
};
