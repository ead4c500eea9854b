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
    // Whether what a window draws is on the monitor once the server has done it: not
    // with a compositing manager, which puts it there when it repaints, nor on the two
    // monitors' desktop, whose nested server copies its screens to the framebuffer when it
    // gets to it.
    static bool drawsStraightToTheMonitor();
    // Whether the compositing manager casts every window's shadow over what lies beneath
    // it and round it, darkening it to a quarter at most (the default opacity of both picom
    // and xcompmgr), which rounding may take a little further.
    static bool castsShadows();
    static constexpr double kDarkestShadow = 0.22;
    // For a suite's log, e.g. "X server :90, the openbox desktop, without a compositing
    // manager".
    static QString describe();
};
