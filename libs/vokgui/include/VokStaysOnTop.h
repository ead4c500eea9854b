#pragma once

#include "vokgui_export.h"

class QWindow;

// Keeps a shown window that asks to stay on top in the window manager's layer above the
// others. The toolkit writes the request on the window before it maps it; a manager that
// is still withdrawing the window from its previous showing (a window hidden and shown again
// quickly, or a busy manager) deletes that request as it lets the window go, then takes the
// window into the ordinary layer, beneath every window that stays on top. Asked once the
// window is on the screen, this finds the request gone and makes it again, as a message to
// the manager. Nothing off X11 or for a window that does not ask to stay on top. GUI thread
// only: it opens a connection of its own to the server, kept until the program ends.
namespace VokStaysOnTop {

// Whether the request had to be made again.
VOKGUI_EXPORT bool keep(const QWindow& window);

} // namespace VokStaysOnTop
