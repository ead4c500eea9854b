#pragma once

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

class DriverClient;

// What the user sees: the screen a monitor shows (the X server's framebuffer), read by the
// test's own process, which runs on the program's desktop, at the places of the program's
// widgets. Places are in the desktop's coordinates, pictures in the screen's device pixels
// (more of them at a scale above 1). Claims wait for the widget's window to be exposed
// first.
class ScreenClaims
{
public:
    explicit ScreenClaims(DriverClient& driver);

    // Where the widget lies on the screen; empty when it is not found.
    QRect place(const QString& path);
    // Waits until the window the widget lies in is shown and exposed.
    bool waitExposed(const QString& path, int timeoutMs);

    static QImage picture(const QRect& area);
    static QColor pixel(const QPoint& point);
    // Pixels within tolerance (summed over the three channels) of a colour in an area.
    static int pixelsNear(const QRect& area, const QColor& colour, int tolerance = 60);

    // Whether the screen inside the widget's place changes within the time, as a moving
    // picture does, after the window is exposed.
    bool moves(const QString& path, int timeoutMs);
    // Whether, within the time, the screen shows the widget (but for the margins of its
    // place) as the widget paints itself: at least the share of the pixels it paints
    // opaque alike.
    bool showsAsPainted(const QString& path, const QMargins& inset, double share, int timeoutMs);

    // The windows the X server shows at a point, top first: the program's by their names, any
    // other (a window manager's frame without its client) by its id and place; for a failure
    // to tell what the screen shows there.
    QString windowsAt(const QPoint& point);

    // The whole desktop (every monitor) as it shows now.
    static QImage wholeScreen();
    // Whether, within the time, the screen shows at least the share of the pixels the
    // widget's window leaves clear (paints nothing on) as the screen showed them before it
    // opened (`before`, of the whole screen): its clear parts neither hide nor blacken what
    // lies beneath.
    bool showsBeneathItsClearParts(const QString& path, const QImage& before, double share,
                                   int timeoutMs);

private:
    DriverClient& m_driver;
    QTemporaryDir m_dir;
};
