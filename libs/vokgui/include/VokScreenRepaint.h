#pragma once

#include "vokgui_export.h"

#include <QRect>

#include <memory>

// Tells whether the screen has been drawn again over an area since a moment, where a
// compositing manager puts the windows on the screen in its own time: a window just hidden
// can go on showing there until the manager has drawn the area again. While it lives it
// watches what is drawn on the screen, over a connection of its own. Where no compositing
// manager runs (or off X11) the screen shows a change at once, and every area counts as
// drawn again. GUI thread only.
class VOKGUI_EXPORT VokScreenRepaint
{
public:
    // Watches from now on.
    VokScreenRepaint();
    ~VokScreenRepaint();
    VokScreenRepaint(const VokScreenRepaint&) = delete;
    VokScreenRepaint& operator=(const VokScreenRepaint&) = delete;

    // Forgets what was drawn so far: watches from now on.
    void restart();
    // Whether what was drawn since the watch started covers area (the desktop's
    // coordinates); one round trip to the server.
    bool drawnOver(const QRect& area);

private:
    struct Watch;
    std::unique_ptr<Watch> m_watch;
};
