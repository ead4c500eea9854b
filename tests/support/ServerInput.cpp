#include "ServerInput.h"

#include "DesktopProbe.h"

#include <QPoint>
#include <QProcess>
#include <QStringList>

#include <X11/Xlib.h>

namespace {

// The point in the screen's device pixels, which xdotool counts: more than the desktop's
// points on a scaled desktop.
QPoint devicePoint(const QPoint& point)
{
    return deviceArea(QRect(point, QSize(1, 1))).topLeft();
}

// Where the server has the pointer now, in device pixels.
QPoint pointer()
{
    static Display* const display = XOpenDisplay(nullptr);
    Window root = 0;
    Window child = 0;
    int x = -1;
    int y = -1;
    int inWindowX = 0;
    int inWindowY = 0;
    unsigned int buttons = 0;
    if (!display
        || !XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &inWindowX,
                          &inWindowY, &buttons))
        return QPoint(-1, -1);
    return QPoint(x, y);
}

// A move from where the pointer is, in device pixels; it returns once the server moved the
// pointer, which xdotool waits to see move: not at all where it is there already.
QStringList moveTo(const QPoint& point, const QPoint& from)
{
    const QPoint device = devicePoint(point);
    QStringList move{QStringLiteral("mousemove")};
    if (device != from)
        move << QStringLiteral("--sync");
    return move << QString::number(device.x()) << QString::number(device.y());
}

QStringList moveTo(const QPoint& point)
{
    return moveTo(point, pointer());
}

bool send(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Keys pressed and released as a quick hand does: a key held up between the two by a busy
// machine would repeat where the server repeats held keys.
bool sendKeys(const QStringList& arguments)
{
    static const bool unrepeated = QProcess::execute(QStringLiteral("xset"),
                                                     {QStringLiteral("r"), QStringLiteral("off")})
                                   == 0;
    return unrepeated && send(arguments);
}

} // namespace

bool ServerInput::move(const QPoint& point)
{
    return send(moveTo(point));
}

bool ServerInput::click(const QPoint& point)
{
    return send(moveTo(point) << QStringLiteral("click") << QStringLiteral("1"));
}

bool ServerInput::drag(const QPoint& from, const QPoint& to)
{
    QStringList arguments = moveTo(from) << QStringLiteral("mousedown") << QStringLiteral("1");
    const int steps = 10;
    QPoint at = devicePoint(from);
    for (int step = 1; step <= steps; ++step) {
        const QPoint next = from + (to - from) * step / steps;
        arguments << moveTo(next, at);
        at = devicePoint(next);
    }
    return send(arguments << QStringLiteral("mouseup") << QStringLiteral("1"));
}

bool ServerInput::key(const QString& name)
{
    return sendKeys({QStringLiteral("key"), name});
}

bool ServerInput::type(const QString& text)
{
    return sendKeys({QStringLiteral("type"), text});
}
