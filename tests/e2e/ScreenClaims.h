#pragma once

#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <functional>

class DriverClient;
class ScreenRecording;

// What the user sees: the screen a monitor shows (the X server's framebuffer), read by the
// test's own process, which runs on the program's desktop, at the places of the program's
// widgets. Places are in the desktop's coordinates, pictures in the screen's device pixels
// (more of them at a scale above 1). Claims wait for the widget's window to be exposed
// first.
class ScreenClaims
{
public:
    // How a place of the screen compares with what is expected there.
    struct Likeness
    {
        // Of the pixels that count, those alike.
        double share = 0;
        // Around the pixels that differ, in the place's device pixels.
        QRect unlike;
    };

    explicit ScreenClaims(DriverClient& driver);

    // Where the widget lies on the screen; empty when it is not found.
    QRect place(const QString& path);
    // Waits until the window the widget lies in is shown and exposed.
    bool waitExposed(const QString& path, int timeoutMs);

    static QImage picture(const QRect& area);
    static QColor pixel(const QPoint& point);
    // Pixels within tolerance (summed over the three channels) of a colour in an area.
    static constexpr int kNearTolerance = 60;
    static int pixelsNear(const QRect& area, const QColor& colour, int tolerance = kNearTolerance);

    // Whether the screen inside the widget's place changes within the time, as a moving
    // picture does, after the window is exposed.
    bool moves(const QString& path, int timeoutMs);
    // Whether, within the time, the screen shows the widget (but for the margins of its
    // place) as the widget paints itself: at least the share of the pixels it paints
    // opaque alike.
    bool showsAsPainted(const QString& path, const QMargins& inset, double share, int timeoutMs);

    // Whether the screen shows, within the time, or showed the widget as it paints itself
    // in a picture of the recording, which this stops: at least the share of the pixels it
    // paints alike, where it paints translucent blended over whatever lies beneath as the
    // desktop shows it. For a widget that shows for a short time, recorded from before it
    // showed; call it while the widget still shows, so that its path names it. While it shows,
    // its place is read again and again as the program (its process) stands still for a moment
    // and the server shows the widget's window, so that it cannot go meanwhile; between reads
    // the program runs and can paint. Seen is the widget's state as the caller found it shown:
    // the first such read is made at once, before the program is asked anything.
    bool showedAsPainted(const QString& path, ScreenRecording& recording, double share,
                         int timeoutMs, qint64 program, const QJsonObject& seen);

    // Whether, within the time, the screen shows at least count pixels near a colour at area,
    // a place in a top-level widget that shows for a short time, found shown by the caller
    // (seen, its state). The screen is read at once, and again while the program (its
    // process) stands still and the server shows the widget's window, so that the widget
    // cannot go meanwhile; between reads the program runs and can paint. False once it no
    // longer shows.
    bool showsNearWhileHeld(const QString& path, const QJsonObject& seen, const QRect& area,
                            const QColor& colour, int count, qint64 program, int timeoutMs);

    // The windows the X server shows at a point, top first: the program's by their names, any
    // other (a window manager's frame without its client) by its id and place; for a failure
    // to tell what the screen shows there.
    QString windowsAt(const QPoint& point);

    // The whole desktop (every monitor) as it shows now.
    static QImage wholeScreen();
    // The whole desktop once the screen shows the widget as it paints itself (at least the
    // share of its opaque pixels alike, as showsAsPainted); a null image, with the failure
    // told, when it does not within the time. A window just shown may not be on the screen
    // in full yet. The place of the widget at live, which shows a moving picture, a frame of
    // which the screen may show before or after the one the widget painted, is not judged.
    QImage wholeScreenShowing(const QString& path, double share, int timeoutMs,
                              const QString& live = QString());
    // Whether, within the time, the screen shows at least the share of the pixels the
    // widget's window leaves clear (paints nothing on) as the screen showed them before it
    // opened (`before`, of the whole screen): its clear parts neither hide nor blacken what
    // lies beneath. What lies beneath at the place of the widget at live, a moving picture,
    // is not judged.
    bool showsBeneathItsClearParts(const QString& path, const QImage& before, double share,
                                   int timeoutMs, const QString& live = QString());
    // Why the last of the claims above failed: what the screen showed at best, and where.
    QString failure() const;

private:
    // Waits until the widget's window is exposed and saves the widget's own picture
    // (m_saved).
    bool ready(const QString& path, int timeoutMs);
    // Saves the widget's own picture (m_saved).
    bool save(const QString& path);
    // A widget's own picture, whose place is at origin, with the place of the widget at live
    // (when given) made half clear: judged by no claim.
    QImage leftOut(const QImage& painted, const QString& live, const QPoint& origin);
    // showsAsPainted; where whole is given, the whole desktop is read each time and the
    // picture in which the widget was judged is kept there; the place of the widget at live,
    // when given, is not judged.
    bool showsPainted(const QString& path, const QMargins& inset, double share, int timeoutMs,
                      QImage* whole, const QString& live = QString());
    // Whether the screen at area, as read reads it, shows the widget as seen judges, within
    // the time; the failure tells the best that was seen.
    bool showsWithin(const QString& path, const QRect& area, double share, int timeoutMs,
                     const std::function<Likeness(const QImage&)>& seen,
                     const std::function<QImage(const QRect&)>& read = &ScreenClaims::picture);

    DriverClient& m_driver;
    QTemporaryDir m_dir;
    QImage m_saved;
    QString m_failure;
};
