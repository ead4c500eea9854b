#pragma once

#include "vokgui_export.h"

class QWidget;

// Shows and hides the parts inside a window. A part that is not hidden appears with its
// window anyway; showing it again would only make it take its style and lay out its own
// parts at once, while its window may still be hidden (as every window is at start-up),
// instead of when the window shows. Hiding always goes through.
class VOKGUI_EXPORT VokPartVisibility
{
public:
    static void setVisible(QWidget* part, bool visible);
};
