#pragma once

#include "vokgui_export.h"

class QWindow;

// Keeps a window on the screen while the toolkit holds it shown. A window hidden and shown
// again before a busy window manager has let its previous showing go can be let go after it
// was shown again: the manager takes it off the screen and forgets it, and the toolkit, which
// holds it mapped, never maps it again. A watched window that the manager lets go while it is
// shown is mapped again once the manager has come to its last showing without taking it in,
// which the manager takes as a new showing. The watch follows the window's native window as
// the toolkit makes it anew and ends with the window. Nothing off X11. GUI thread only: it
// asks over the program's own connection to the server.
namespace VokKeepMapped {

VOKGUI_EXPORT void watch(QWindow& window);

} // namespace VokKeepMapped
