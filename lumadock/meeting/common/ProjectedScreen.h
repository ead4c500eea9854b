#pragma once

#include <QRect>

// The screen a meeting projects: the primary one. The share overlay covers it, marks are
// drawn and sent in its coordinates, screenshots show it; on a desktop of several monitors
// the others keep their windows and are not projected. GUI thread.
class ProjectedScreen
{
public:
    // Its place on the desktop; empty while the desktop has no screen.
    static QRect geometry();
};
