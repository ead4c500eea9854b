#include "ServerInput.h"

#include "DesktopProbe.h"

#include <QPoint>
#include <QProcess>
#include <QStringList>

namespace {

// The point in the screen's device pixels, which xdotool counts: more than the desktop's
// points on a scaled desktop.
QStringList moveTo(const QPoint& point)
{
    const QPoint device = deviceArea(QRect(point, QSize(1, 1))).topLeft();
    return {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(device.x()),
            QString::number(device.y())};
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
    for (int step = 1; step <= steps; ++step)
        arguments << moveTo(from + (to - from) * step / steps);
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
