#pragma once

#include <QList>
#include <QRect>
#include <QStringList>
#include <QtGui/qwindowdefs.h>

// Where the X server in DISPLAY has windows, whether or not a window manager keeps them
// in frames of its own: the frame that holds a window (the root's child it lies in, border
// included) in root coordinates, the root's own geometry, and the root's children in
// their stacking order with the client window each holds.
class X11WindowFrame
{
public:
    // A child of the root and the client window in it: the child itself on a server
    // without a window manager and for windows no manager keeps (override-redirect
    // ones), else the window in the manager's frame that carries the manager's WM_STATE.
    struct TopLevel
    {
        WId frame = 0;
        WId client = 0;
        bool viewable = false;
        // The frame itself is mapped: a manager's frame can stay a moment after its client went.
        bool frameViewable = false;
    };

    // Empty when the server does not know the window.
    static QRect frameOf(WId window);
    static QRect rootGeometry();
    // Bottom first, as the server stacks them now.
    static QList<TopLevel> topLevels();
    // Whether the server shows the window (it and every window it lies in are mapped).
    static bool viewable(WId window);
    // Whether a window manager keeps the window: it carries the manager's WM_STATE, and the
    // state is not withdrawn.
    static bool managed(WId window);
    // The states a window carries for the window manager (_NET_WM_STATE), by their names.
    static QStringList netWmState(WId window);
    // What the window calls itself and its program (WM_NAME, WM_CLASS), for a message about
    // a window no one else names; empty where it carries neither.
    static QString nameOf(WId window);
};
