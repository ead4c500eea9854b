#pragma once

#include "vokgui_export.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

// Keeps the windows the program hides and shows again as it holds them, where a window
// manager that falls behind gets a window's withdrawal wrong:
// - it can take a window in after the program hid it again: it maps the window it was asked
//   to show, then lets it go without taking it away, and the window stays on the screen
//   unmanaged while the toolkit holds it hidden (a prompt answered at once, a tip shown for a
//   moment). Such a window is withdrawn again as soon as the server shows it.
// - it can let a window go after the program showed it again: the request to show it went to
//   the frame the manager was taking down, and the manager drops it, so the window stays off
//   the screen while the toolkit holds it shown (a prompt that gives way to the next one at
//   once). Such a window is shown again once the manager has put it back on the root.
// X11 only; elsewhere nothing is watched.
class VOKGUI_EXPORT VokWithdrawnWindows : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // Watches every window of the application from now on; once is enough.
    static void install();

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

private:
    explicit VokWithdrawnWindows(QObject* parent);
    // Maps the window again when the toolkit holds it shown and the server does not show it.
    void showAgain(unsigned window);
};
