#pragma once

#include <QRect>
#include <QtGui/qwindowdefs.h>

// Where the X server in DISPLAY has a window: the frame that holds it (the root's child
// it lies in, border included) in root coordinates, and the root's own geometry.
class X11WindowFrame
{
public:
    // Empty when the server does not know the window.
    static QRect frameOf(WId window);
    static QRect rootGeometry();
};
