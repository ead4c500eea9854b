#pragma once

#include <QImage>
#include <QSize>

#include <memory>

class QWidget;

// Shows the pictures of a render surface straight in a widget's native window, from the
// thread that presents them, as a graphics device presents into a window: no GUI event
// and no paint per picture. While it shows no picture, the widget's own painting shows.
// The surface calls it under its own lock, so one thread at a time.
class WindowPresenter
{
public:
    // A presenter for the widget's native window when the running platform lets pictures
    // go there directly, or null; creates the native window if need be. GUI thread.
    static std::unique_ptr<WindowPresenter> create(QWidget& widget);

    virtual ~WindowPresenter();

    // An opaque black 32-bit image of size in memory the presenter shows without a copy,
    // taking the place of buffer index; the image is valid until the buffer is created
    // again or the presenter goes. Null when none can be had.
    virtual QImage createBuffer(int index, const QSize& size) = 0;
    // Shows buffer index at the window's top-left corner, and again wherever the window
    // loses it, until the next show or hide.
    virtual void show(int index) = 0;
    virtual void hide() = 0;
    virtual void setSize(const QSize& size) = 0;
    // Shows the current picture again where the window lost it since the last call.
    virtual void refresh() = 0;
    // Shows the current picture again over the whole window, and returns once the display
    // has drawn it.
    virtual void showAgain() = 0;
};
