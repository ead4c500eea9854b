#pragma once

#include "vokgui_export.h"

#include <QObject>

// Keeps the windows the program has hidden off the screen. A window manager that falls
// behind can take a window in after the program hid it again: it maps the window it was
// asked to show, then lets it go without taking it away, and the window stays on the screen
// unmanaged while the toolkit holds it hidden (a prompt answered at once, a tip shown for a
// moment). Such a window is withdrawn again as soon as the server shows it. X11 only;
// elsewhere nothing is watched.
class VOKGUI_EXPORT VokWithdrawnWindows : public QObject
{
    Q_OBJECT

public:
    // Watches every window of the application from now on; once is enough.
    static void install();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit VokWithdrawnWindows(QObject* parent);
};
