#pragma once

#include "vokcapture_export.h"

#include <QRegion>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrender.h>

#include <memory>
#include <vector>

// What was drawn on the screen, as the X server's DAMAGE extension tells of the root
// window: between two starts of the damage anew, at the cost of one round trip to look. The
// server sends one notice when the screen is first drawn on after a start, which tells without
// a round trip, if late, that it changed but not where: however much the clients draw, the
// server keeps one region and sends one notice between two looks. Only the capture backend
// uses it, on its own connection.
class VOKCAPTURE_AUTOTEST_EXPORT X11ScreenDamage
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

    // The root's damage, whose notice tells that the screen was drawn on.
    Damage screenDamage() const { return m_root; }

    // Has the server put what it still holds of redirected windows on the screen, and
    // starts the damage anew; what was drawn before is kept for take().
    void restart();
    // Screen coordinates drawn between the last two starts made by restart(): one round
    // trip, after which the server has also done every request sent before.
    QRegion take();
    // The request that started the damage anew last: a notice the server sent after it
    // tells of drawing since.
    unsigned long startedAt() const { return m_startedAt; }

private:
    X11ScreenDamage() = default;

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
