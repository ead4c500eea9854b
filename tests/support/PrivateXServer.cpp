/*
 * Starts Xvfb as a child QProcess, reads the display number it picks from its standard output, and
 * opens one Xlib connection to it. The display name is kept only when that connection opens.
 * showWindow() and setColour() use that connection and sync before returning. The destructor
 * closes the connection before terminating the server.
 */
#include "PrivateXServer.h"

#include <X11/Xlib.h>

struct PrivateXServer::Connection
{
    Display* display = nullptr;
};

PrivateXServer::PrivateXServer(const QSize& size, const QStringList& options)
    : m_x(std::make_unique<Connection>())
{
    // The server writes the number it took to the file given: its standard output here.
    QStringList arguments{QStringLiteral("-displayfd"),
                          QStringLiteral("1"),
                          QStringLiteral("-screen"),
                          QStringLiteral("0"),
                          QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                          QStringLiteral("-nolisten"),
                          QStringLiteral("tcp"),
                          QStringLiteral("+extension"),
                          QStringLiteral("Composite"),
                          QStringLiteral("+extension"),
                          QStringLiteral("RENDER")};
    // Extra options go after the usual ones.
    arguments += options;
    m_process.start(QStringLiteral("Xvfb"), arguments);
    if (!m_process.waitForStarted(10000))
        return;
    QByteArray number;
    // Reads until a whole line has arrived; each wait gives up after ten seconds without new
    // output.
    while (!number.endsWith('\n') && m_process.waitForReadyRead(10000))
        number += m_process.readAllStandardOutput();
    if (!number.endsWith('\n'))
        return;
    // The number read, for example "99\n", becomes ":99".
    m_displayName = ':' + number.trimmed();
    m_x->display = XOpenDisplay(m_displayName.constData());
    // A server that started but cannot be reached leaves the name empty, the same as one that
    // never started.
    if (!m_x->display)
        m_displayName.clear();
}

PrivateXServer::~PrivateXServer()
{
    if (m_x->display)
        XCloseDisplay(m_x->display);
    // Terminated even when it never started or connected; the wait is bounded at ten seconds.
    m_process.terminate();
    m_process.waitForFinished(10000);
}

unsigned long PrivateXServer::showWindow(const QRect& geometry, unsigned long colour)
{
    Display* display = m_x->display;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = colour;
    const Window window = XCreateWindow(
        display, DefaultRootWindow(display), geometry.x(), geometry.y(), unsigned(geometry.width()),
        unsigned(geometry.height()), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWOverrideRedirect | CWBackPixel, &attributes);
    XMapWindow(display, window);
    // The sync makes sure the window exists and is mapped on the server before returning.
    XSync(display, False);
    return window;
}

void PrivateXServer::setColour(unsigned long window, unsigned long colour)
{
    Display* display = m_x->display;
    XSetWindowBackground(display, window, colour);
    // Setting the background alone does not repaint, so the window is cleared to show the new
    // colour at once.
    XClearWindow(display, window);
    XSync(display, False);
}
