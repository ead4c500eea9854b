#include "PrivateXServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <QThread>

#include <X11/Xlib.h>

#include <cstring>

struct PrivateXServer::Connection
{
    Display* display = nullptr;
};

namespace {

// A big-endian 32-bit field of an XWD header.
quint32 field(const uchar* header, int index)
{
    const uchar* at = header + 4 * index;
    return quint32(at[0]) << 24 | quint32(at[1]) << 16 | quint32(at[2]) << 8 | at[3];
}

} // namespace

PrivateXServer::PrivateXServer(const QSize& size, const QStringList& options)
    : m_x(std::make_unique<Connection>())
{
    if (!m_framebufferFolder.isValid())
        return;
    // The server writes the number it took to the file given: its standard output here.
    QStringList arguments{QStringLiteral("-displayfd"),
                          QStringLiteral("1"),
                          QStringLiteral("-screen"),
                          QStringLiteral("0"),
                          QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                          QStringLiteral("-fbdir"),
                          m_framebufferFolder.path(),
                          QStringLiteral("-nocursor"),
                          QStringLiteral("-nolisten"),
                          QStringLiteral("tcp"),
                          QStringLiteral("+extension"),
                          QStringLiteral("Composite"),
                          QStringLiteral("+extension"),
                          QStringLiteral("RENDER")};
    arguments += options;
    m_process.start(QStringLiteral("Xvfb"), arguments);
    if (!m_process.waitForStarted(10000))
        return;
    QByteArray number;
    while (!number.endsWith('\n') && m_process.waitForReadyRead(10000))
        number += m_process.readAllStandardOutput();
    if (!number.endsWith('\n'))
        return;
    m_displayName = ':' + number.trimmed();
    m_x->display = XOpenDisplay(m_displayName.constData());
    if (!m_x->display)
        m_displayName.clear();
}

PrivateXServer::~PrivateXServer()
{
    if (m_windowManager.state() != QProcess::NotRunning) {
        m_windowManager.terminate();
        m_windowManager.waitForFinished(10000);
    }
    if (m_x->display)
        XCloseDisplay(m_x->display);
    m_process.terminate();
    m_process.waitForFinished(10000);
}

bool PrivateXServer::startWindowManager()
{
    if (!m_x->display)
        return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_displayName));
    m_windowManager.setProcessEnvironment(environment);
    m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_windowManager.waitForStarted(10000))
        return false;
    // It manages the screen once it owns the screen's selection.
    const Atom selection = XInternAtom(m_x->display, "WM_S0", False);
    const QDeadlineTimer deadline(10000);
    while (XGetSelectionOwner(m_x->display, selection) == None) {
        if (deadline.hasExpired() || m_windowManager.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(20);
    }
    return true;
}

QImage PrivateXServer::framebuffer() const
{
    QFile file(m_framebufferFolder.filePath(QStringLiteral("Xvfb_screen0")));
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray data = file.readAll();
    const auto* header = reinterpret_cast<const uchar*>(data.constData());
    constexpr int kFields = 25;
    if (data.size() < kFields * 4)
        return QImage();
    const quint32 headerSize = field(header, 0);
    const int width = int(field(header, 4));
    const int height = int(field(header, 5));
    const quint32 bitsPerPixel = field(header, 11);
    const int bytesPerLine = int(field(header, 12));
    const quint32 colours = field(header, 19);
    // The rows are in the server's byte order: that of this machine, least significant
    // byte first, is the one read here.
    const quint32 leastSignificantFirst = 0;
    if (field(header, 7) != leastSignificantFirst || QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        return QImage();
    // After the header and the window name come the colours (12 bytes each), then rows.
    const qint64 pixels = qint64(headerSize) + qint64(colours) * 12;
    if (bitsPerPixel != 32 || width <= 0 || height <= 0 || bytesPerLine < width * 4
        || pixels + qint64(bytesPerLine) * height > data.size())
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        std::memcpy(row, data.constData() + pixels + qint64(y) * bytesPerLine, size_t(width) * 4);
        for (int x = 0; x < width; ++x)
            row[x] |= 0xff000000u;
    }
    return image;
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
    XSync(display, False);
    return window;
}

void PrivateXServer::setColour(unsigned long window, unsigned long colour)
{
    Display* display = m_x->display;
    XSetWindowBackground(display, window, colour);
    XClearWindow(display, window);
    XSync(display, False);
}
