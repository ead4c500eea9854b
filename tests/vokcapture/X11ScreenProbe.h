#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGui/qwindowdefs.h>

#include <memory>

// The X server's screen, over a connection of the test's own: the primary screen as a
// monitor shows it (the framebuffer), the root's background, mapping windows behind their
// owners' backs, and finding foreign clients' windows by title.
class X11ScreenProbe
{
public:
    X11ScreenProbe();
    ~X11ScreenProbe();
    X11ScreenProbe(const X11ScreenProbe&) = delete;
    X11ScreenProbe& operator=(const X11ScreenProbe&) = delete;

    bool isOpen() const;
    // The primary screen as a monitor shows it, once the server has done what this
    // connection and the application's asked of it, RGB32 in device pixels.
    QImage shownPicture();
    // Waits until two successive pictures agree and returns the last one.
    QImage stablePicture();
    // A checkered background of two colours for the root (what the bare desktop shows),
    // named in the root's property as a wallpaper setter does.
    void setRootPattern(QRgb first, QRgb second);
    void clearRootPattern();
    // The window's border box in root coordinates, or a null rectangle when it is gone.
    QRect placeOf(WId window);
    void unmap(WId window);
    void map(WId window);
    // Moves window behind its owner's back; returns once the server has done it.
    void move(WId window, const QPoint& to);
    // The viewable client window titled title, a child of the root or of a window
    // manager's frame, or 0.
    WId findTopLevel(const QString& title);

private:
    struct Connection;
    std::unique_ptr<Connection> m_x;
    QImage m_last;
};

// A program of x11-apps, started with its arguments and a unique title, ended with
// the test.
class ForeignClient
{
public:
    ForeignClient(X11ScreenProbe& probe, const QString& program, QStringList arguments);
    ~ForeignClient();

    // The client's top-level window once it is on screen; 0 when it never came.
    WId window() const { return m_window; }

private:
    QProcess m_process;
    WId m_window = 0;
};
