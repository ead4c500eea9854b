#pragma once

#include <QRect>
#include <QSize>

#include <X11/Xlib.h>
#include <X11/extensions/Xrender.h>

#include <vector>

// What shows where no window is, for a capture that puts the screen together again. On
// a bare server that is the root's background, read from a window as large as the
// screen that never shows (its contents are redirected and it takes no input) and whose
// background is the root's. Under a compositing manager it is what the manager paints:
// the background pixmap the root's properties name, tiled from the root's corner, or
// grey; made again when those properties change. Where the server joins several screens
// into one (Xinerama), the window repeats a patterned background from the corner of the
// screen it is drawn on, not from the root's: the pixmap the properties name stands in
// for it there, when they name one. Only the capture backend uses it, on its own
// connection.
class X11ScreenBackground
{
public:
    // format: the root's own.
    X11ScreenBackground(Display* display, Window root, XRenderPictFormat* format, bool composited,
                        bool screensJoined);
    ~X11ScreenBackground();
    X11ScreenBackground(const X11ScreenBackground&) = delete;
    X11ScreenBackground& operator=(const X11ScreenBackground&) = delete;

    // The root's properties that name the background pixmap, in the order compositing
    // managers look for them.
    const std::vector<Atom>& properties() const { return m_properties; }

    // Makes the window that shows the root's background, on a bare server; false when
    // the server refused it.
    bool create(const QSize& screenSize);
    // That window, or 0.
    Window backdrop() const { return m_backdrop; }

    // One of the properties changed.
    void propertiesChanged() { m_tileChanged = true; }

    // Draws the background within box (root coordinates) into target at (left, top).
    void draw(const QRect& box, Picture target, int left, int top);

private:
    void releaseTile();
    // The pixmap the first set property names, or 0.
    Pixmap pixmap() const;
    void makeTile();

    Display* m_display;
    Window m_root;
    XRenderPictFormat* m_format;
    bool m_composited;
    bool m_screensJoined;
    std::vector<Atom> m_properties;
    Window m_backdrop = 0;
    Picture m_backdropPicture = 0;
    Picture m_tile = 0;
    Pixmap m_fill = 0;
    // The tile is the pixmap the properties name, not grey.
    bool m_tileNamed = false;
    bool m_tileChanged = true;
};
