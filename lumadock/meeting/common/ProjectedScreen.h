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
    // Where a window that covers it lies: its place, ending within its device pixels; empty
    // while the desktop has no screen.
    static QRect covered();
    // Where the overlay's windows may lie: its available area (less the desktop's panels)
    // within its device pixels; empty while the desktop has no screen.
    static QRect available();
    // Of an available area of points on a screen that starts at origin and has scale
    // device pixels to a point, the part in which a window ends within the screen's device
    // pixels. The toolkit rounds the area's size to points, and a window's place and size
    // each to device pixels: a window flush with the rounded edge can end a pixel past it.
    static QRect withinDevicePixels(const QRect& area, const QPoint& origin, qreal scale);
};
