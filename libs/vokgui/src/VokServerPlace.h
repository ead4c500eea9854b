#pragma once

#include <QPoint>

#include <optional>

class QWindow;

// Where the window system has a top-level window: the top-left corner of its client area
// on the screen, in the desktop's coordinates. A window manager places and moves windows
// on its own, and the toolkit's idea of the place can lag behind it or be wrong after a
// window was shown again; this asks the server itself. Empty off X11, for a window without
// a native window, or when the server cannot tell. GUI thread only: the first question
// opens a connection of its own to the server, kept until the program ends.
namespace VokServerPlace {

std::optional<QPoint> clientTopLeft(const QWindow& window);

} // namespace VokServerPlace
