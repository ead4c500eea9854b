/*
 * Gives tests a separate Xlib connection for reading and changing the screen. shownPicture() syncs
 * and then grabs the primary screen, and stablePicture() repeats that until two grabs match. The
 * root background can be set to a two-colour pattern and restored. Window helpers sync after each
 * request, so its effect has happened when the call returns. ForeignClient starts an outside
 * program under a unique title and uses findTopLevel() to wait for its window.
 */
#include "X11ScreenProbe.h"

#include "DesktopProbe.h"
#include "X11WindowFrame.h"

#include <QTest>
#include <QUuid>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// pattern is 0 while no pattern is set; clearRootPattern() relies on this to do nothing.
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

// Restores the black root and removes the property before the connection closes.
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

QImage X11ScreenProbe::shownPicture()
{
    // What this connection asked of the server is done before the screen is read.
    XSync(m_x->display, False);
    const QImage picture = screenPicture(QGuiApplication::primaryScreen()->geometry());
    // A null picture is returned as is, since there is nothing to convert.
    return picture.isNull() ? picture : picture.convertToFormat(QImage::Format_RGB32);
}

QImage X11ScreenProbe::stablePicture()
{
    m_last = shownPicture();
    // Clients draw when they get to it: wait until the screen stops changing.
    bool stable = QTest::qWaitFor(
        [this] {
            QImage next = shownPicture();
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
    // A 16x16 tile: the first colour fills it, and the second then covers the top-left and
    // bottom-right 8x8 quarters, giving a checkerboard once the root tiles it.
    m_x->pattern = XCreatePixmap(display, m_x->root, 16, 16, unsigned(depth));
    GC gc = XCreateGC(display, m_x->pattern, 0, nullptr);
    // The colour is used directly as a pixel value with its alpha byte masked off, so it shows as
    // given only where pixels are laid out as 0xRRGGBB.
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

QRect X11ScreenProbe::placeOf(WId window)
{
    XWindowAttributes attributes;
    Window child = 0;
    int x = 0;
    int y = 0;
    // Translating the window's origin gives the inside corner in root coordinates; subtracting the
    // border gives the outer rectangle. Either call failing gives a null rectangle.
    if (!XGetWindowAttributes(m_x->display, Window(window), &attributes)
        || !XTranslateCoordinates(m_x->display, Window(window), m_x->root, 0, 0, &x, &y, &child))
        return QRect();
    const int border = attributes.border_width;
    return QRect(x - border, y - border, attributes.width + 2 * border,
                 attributes.height + 2 * border);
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
    // Only viewable top levels count, and a window without a name is skipped. The match is exact
    // against the name in the local 8-bit encoding.
    for (const X11WindowFrame::TopLevel& level : X11WindowFrame::topLevels()) {
        char* name = nullptr;
        if (!level.viewable || !XFetchName(m_x->display, Window(level.client), &name) || !name)
            continue;
        const bool found = title == QString::fromLocal8Bit(name);
        XFree(name);
        if (found)
            return level.client;
    }
    return 0;
}

ForeignClient::ForeignClient(X11ScreenProbe& probe, const QString& program, QStringList arguments)
{
    // A fresh UUID title means findTopLevel() cannot match any other window.
    const QString title = QUuid::createUuid().toString(QUuid::WithoutBraces);
    arguments << QStringLiteral("-title") << title;
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(10000))
        return;
    // The window stays 0 when it never shows.
    static_cast<void>(
        QTest::qWaitFor([&] { return (m_window = probe.findTopLevel(title)) != 0; }, 10000));
}

// A client still running is killed, with up to 10000 ms to wait for it to finish.
ForeignClient::~ForeignClient()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}
