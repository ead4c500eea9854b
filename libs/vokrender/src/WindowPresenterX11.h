#pragma once

#include "WindowPresenter.h"

#include <QtGui/qwindowdefs.h>

// Presents into a child window of the X window the widget lies in, over a connection of
// its own, from shared memory the X server reads the pictures from: putting a picture
// costs one request and no reply, so nothing is allocated per picture. The server reads a
// buffer when it handles the put, which is not waited for; the surface writes a buffer
// again only two presents later. Were the server ever that far behind, one picture could
// show torn, and the next put mends it. The child covers the widget's place while a
// picture shows and is unmapped otherwise; it takes no input, so the widget gets every
// click. The X11 headers stay inside the source file.
class WindowPresenterX11 : public WindowPresenter
{
public:
    // Null when the display cannot take pictures this way: no server, no shared memory
    // with it, or a window visual other than 24-bit true colour in 32-bit pixels.
    static std::unique_ptr<WindowPresenter> create(WId parent, const QRect& geometry);

    ~WindowPresenterX11() override;
    WindowPresenterX11(const WindowPresenterX11&) = delete;
    WindowPresenterX11& operator=(const WindowPresenterX11&) = delete;

    QImage createBuffer(int index, const QSize& size) override;
    void show(int index) override;
    void hide() override;
    void setGeometry(const QRect& geometry) override;
    void setParent(WId parent) override;
    void refresh() override;
    void showAgain() override;

private:
    struct Resources;

    explicit WindowPresenterX11(std::unique_ptr<Resources> resources);
    void put();

    std::unique_ptr<Resources> m_x;
};
