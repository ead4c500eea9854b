#pragma once

#include <QRegion>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrender.h>

#include <memory>
#include <vector>

// What was drawn on the screen, as the X server's DAMAGE extension tells of the root
// window: between two starts of the damage anew, at the cost of one round trip to look; the
// server also sends a notice of each area newly drawn, which tells without a round trip, if
// late, how much changed. Only the capture backend uses it, on its own connection.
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

    // Starts the damage anew; what was drawn before is kept for take().
    void restart();
    // Screen coordinates drawn between the last two starts made by restart(): one round
    // trip, after which the server has also done every request sent before.
    QRegion take();
    // Starts the damage anew, dropping what was drawn before, for a capture that reads the
    // whole screen.
    void discard();
    // The request that started the damage anew last: the notices the server sent after it
    // tell of what was drawn since.
    unsigned long startedAt() const { return m_startedAt; }

private:
    X11ScreenDamage() = default;
    // Has the server put what it still holds of redirected windows on the screen, and
    // starts the damage anew, into region (None: dropped).
    void restartInto(XserverRegion region);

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
