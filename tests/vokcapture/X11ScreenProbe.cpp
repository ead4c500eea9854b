#include "X11ScreenProbe.h"

#include <QTest>
#include <QUuid>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

struct X11ScreenProbe::Connection
{
    Display* display = nullptr;
    Window root = 0;
    Pixmap pattern = 0;
};

X11ScreenProbe::X11ScreenProbe()
    : m_x(std::make_unique<Connection>())
{
    m_x->display = XOpenDisplay(nullptr);
    if (m_x->display)
        m_x->root = DefaultRootWindow(m_x->display);
}

X11ScreenProbe::~X11ScreenProbe()
{
    if (!m_x->display)
        return;
    clearRootPattern();
    XCloseDisplay(m_x->display);
}

bool X11ScreenProbe::isOpen() const
{
    return m_x->display != nullptr;
}

QImage X11ScreenProbe::rootPicture()
{
    Display* display = m_x->display;
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen);
    const int height = DisplayHeight(display, screen);
    XImage* image = XGetImage(display, m_x->root, 0, 0, unsigned(width), unsigned(height),
                              AllPlanes, ZPixmap);
    if (!image)
        return QImage();
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        std::memcpy(row, image->data + y * image->bytes_per_line, size_t(width) * 4);
        for (int x = 0; x < width; ++x)
            row[x] |= 0xff000000u;
    }
    XDestroyImage(image);
    return picture;
}

QImage X11ScreenProbe::stablePicture()
{
    m_last = rootPicture();
    // Clients draw when they get to it: wait until the screen stops changing.
    bool stable = QTest::qWaitFor(
        [this] {
            QImage next = rootPicture();
            const bool same = next == m_last;
            m_last = next;
            return same;
        },
        10000);
    return stable ? m_last : QImage();
}

void X11ScreenProbe::setRootPattern(QRgb first, QRgb second)
{
    Display* display = m_x->display;
    clearRootPattern();
    const int depth = DefaultDepth(display, DefaultScreen(display));
    m_x->pattern = XCreatePixmap(display, m_x->root, 16, 16, unsigned(depth));
    GC gc = XCreateGC(display, m_x->pattern, 0, nullptr);
    XSetForeground(display, gc, first & 0xffffffu);
    XFillRectangle(display, m_x->pattern, gc, 0, 0, 16, 16);
    XSetForeground(display, gc, second & 0xffffffu);
    XFillRectangle(display, m_x->pattern, gc, 0, 0, 8, 8);
    XFillRectangle(display, m_x->pattern, gc, 8, 8, 8, 8);
    XFreeGC(display, gc);
    XSetWindowBackgroundPixmap(display, m_x->root, m_x->pattern);
    XClearWindow(display, m_x->root);
    // As a wallpaper setter does, for a compositing manager to paint it too.
    const unsigned long pixmap = m_x->pattern;
    XChangeProperty(display, m_x->root, XInternAtom(display, "_XROOTPMAP_ID", False), XA_PIXMAP, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pixmap), 1);
    XSync(display, False);
}

void X11ScreenProbe::clearRootPattern()
{
    if (!m_x->pattern)
        return;
    Display* display = m_x->display;
    XSetWindowBackground(display, m_x->root, BlackPixel(display, DefaultScreen(display)));
    XClearWindow(display, m_x->root);
    XDeleteProperty(display, m_x->root, XInternAtom(display, "_XROOTPMAP_ID", False));
    XFreePixmap(display, m_x->pattern);
    m_x->pattern = 0;
    XSync(display, False);
}

void X11ScreenProbe::unmap(WId window)
{
    XUnmapWindow(m_x->display, Window(window));
    XSync(m_x->display, False);
}

void X11ScreenProbe::map(WId window)
{
    XMapWindow(m_x->display, Window(window));
    XSync(m_x->display, False);
}

void X11ScreenProbe::move(WId window, const QPoint& to)
{
    XMoveWindow(m_x->display, Window(window), to.x(), to.y());
    XSync(m_x->display, False);
}

WId X11ScreenProbe::findTopLevel(const QString& title)
{
    Display* display = m_x->display;
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    WId found = 0;
    if (!XQueryTree(display, m_x->root, &rootReturn, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) && name) {
            if (title == QString::fromLocal8Bit(name)
                && XGetWindowAttributes(display, children[i], &attributes)
                && attributes.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

ForeignClient::ForeignClient(X11ScreenProbe& probe, const QString& program, QStringList arguments)
{
    const QString title = QUuid::createUuid().toString(QUuid::WithoutBraces);
    arguments << QStringLiteral("-title") << title;
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(10000))
        return;
    // The window stays 0 when it never shows.
    static_cast<void>(
        QTest::qWaitFor([&] { return (m_window = probe.findTopLevel(title)) != 0; }, 10000));
}

ForeignClient::~ForeignClient()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}
