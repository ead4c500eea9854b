#pragma once

#include "vokgui_export.h"

#include <QPoint>

#include <optional>

class QWindow;

// Where the window system has a top-level window, asked of the server itself. A window
// manager places, moves and takes away windows on its own, and the toolkit's idea of them
// can lag behind it. Nothing off X11, for a window without a native window, or when the
// server cannot tell. GUI thread only: the first question opens a connection of its own
// to the server, kept until the program ends.
namespace VokServerPlace {

// The top-left corner of the window's client area on the screen, in the desktop's
// coordinates, while the server shows the window; it can be wrong in the toolkit after a
// window was shown again. Nothing while the window is not on the screen.
VOKGUI_EXPORT std::optional<QPoint> clientTopLeft(const QWindow& window);

// Whether a window manager's frame that holds the window is still on the screen. A manager
// takes its frame away in its own time after the window was hidden, and until then the
// frame may go on showing what the window last showed. False for a window no frame holds.
VOKGUI_EXPORT bool frameShown(const QWindow& window);

} // namespace VokServerPlace
