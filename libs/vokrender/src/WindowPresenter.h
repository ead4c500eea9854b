#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QtGui/qwindowdefs.h>

#include <memory>

// Shows the pictures of a render surface straight in the native window a widget lies
// in, from the thread that presents them, as a graphics device presents into a window:
// no GUI event and no paint per picture. The pictures go into a window of the presenter's
// own, a child of that native window over the widget's place in it, so that it moves,
// stacks and hides with the window whatever a window manager does. While it shows no
// picture, the widget's own painting shows. The surface calls it under its own lock, so
// one thread at a time.
class WindowPresenter
{
public:
    // A presenter in the native window parent, over geometry (that window's pixels), when
    // the running platform lets pictures go there directly; else null. GUI thread.
    static std::unique_ptr<WindowPresenter> create(WId parent, const QRect& geometry);

    virtual ~WindowPresenter();

    // An opaque black 32-bit image of size in memory the presenter shows without a copy,
    // taking the place of buffer index; the image is valid until the buffer is created
    // again or the presenter goes. Null when none can be had.
    virtual QImage createBuffer(int index, const QSize& size) = 0;
    // Shows buffer index at the top-left corner of the place, and again wherever the
    // window loses it, until the next show or hide.
    virtual void show(int index) = 0;
    virtual void hide() = 0;
    // The widget's place in the native window, in that window's pixels.
    virtual void setGeometry(const QRect& geometry) = 0;
    // The widget now lies in another native window (the toolkit made a new one).
    virtual void setParent(WId parent) = 0;
    // Shows the current picture again where the window lost it since the last call.
    virtual void refresh() = 0;
    // Shows the current picture again over the whole place, and returns once the display
    // has drawn it.
    virtual void showAgain() = 0;
};
