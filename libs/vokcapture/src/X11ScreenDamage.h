#pragma once

#include <QRegion>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrender.h>

#include <memory>
#include <vector>

// What was drawn on the screen since the last look, as the X server's DAMAGE extension
// tells of the root window. One look costs one round trip; the server also sends a notice
// of each area newly drawn, which tells without a round trip, if late, how much changed.
// Only the capture backend uses it, on its own connection.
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

    // The root's damage, whose notices tell of the screen.
    Damage screenDamage() const { return m_root; }

    // Screen coordinates drawn since the last look; the damage taken starts anew.
    QRegion take();
    // Starts the damage anew without looking, for a capture that reads the whole screen.
    void discard();
    // The request that started the damage anew at the last look or discard: the notices
    // the server sent after it tell of what was drawn since.
    unsigned long startedAt() const { return m_startedAt; }

private:
    X11ScreenDamage() = default;
    // Has the server put what it still holds of redirected windows on the screen, and
    // starts the damage anew, into region (None: dropped).
    void restart(XserverRegion region);

    Display* m_display = nullptr;
    int m_eventBase = 0;
    Picture m_screen = 0;
    Pixmap m_probePixmap = 0;
    Picture m_probe = 0;
    Damage m_root = 0;
    XserverRegion m_drawn = 0;
    unsigned long m_startedAt = 0;
    std::vector<QRect> m_rects;
};
