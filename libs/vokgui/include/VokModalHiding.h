#pragma once

#include "vokgui_export.h"

#include <QObject>

// Hides the program's modal windows once the window manager has taken their frames off the
// screen. As the toolkit hides a modal window it looks for the window then under the pointer,
// walking down the server's windows there; it would walk into the frame of the window it hid,
// which the manager takes down at that moment, and the server would answer with an error
// about a window that no longer exists. So a modal window is withdrawn first and the toolkit
// hides it once the manager has unmapped its frame, or after a short time at most; the walk
// then passes the frame by.
// X11 only; elsewhere nothing is watched.
class VOKGUI_EXPORT VokModalHiding : public QObject
{
    Q_OBJECT

public:
    // Watches every window of the application from now on; once is enough.
    static void install();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit VokModalHiding(QObject* parent);
    // A window's visibility changes; a window that hides is not hidden by the toolkit yet.
    void visibilityChanged(bool visible);
};
