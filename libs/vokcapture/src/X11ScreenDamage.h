#pragma once

#include <QRegion>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrender.h>

#include <memory>
#include <vector>

// What was drawn on the screen since the last look, as the X server's DAMAGE extension
// tells of the root window. One look costs one round trip. Only the capture backend
// uses it, on its own connection.
class X11ScreenDamage
{
public:
    // screen: the root with its windows, which the server paints the pending contents of
    // redirected windows into before it is read. Null when the server lacks DAMAGE or
    // XFixes 2.0.
    static std::unique_ptr<X11ScreenDamage> create(Display* display, Window root, Picture screen);

    ~X11ScreenDamage();
    X11ScreenDamage(const X11ScreenDamage&) = delete;
    X11ScreenDamage& operator=(const X11ScreenDamage&) = delete;

    // The first event number of the extension, whose damage notices the connection gets.
    int eventBase() const { return m_eventBase; }

    // Screen coordinates drawn since the last call; the damage taken starts anew.
    QRegion take();

private:
    X11ScreenDamage() = default;

    Display* m_display = nullptr;
    int m_eventBase = 0;
    Picture m_screen = 0;
    Pixmap m_probePixmap = 0;
    Picture m_probe = 0;
    Damage m_root = 0;
    XserverRegion m_drawn = 0;
    std::vector<QRect> m_rects;
};
