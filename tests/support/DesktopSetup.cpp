/*
 * Asks the X server in DISPLAY whether a compositing manager runs, by checking whether anyone owns
 * the default screen's _NET_WM_CM_S selection. The other answers combine that with
 * LUMADOCK_DESKTOP. Each query opens and closes its own display connection.
 */
#include "DesktopSetup.h"

#include <QByteArray>
#include <QStringList>

#include <X11/Xlib.h>

DesktopSetup::Kind DesktopSetup::current()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return NoServer;
    const int screen = DefaultScreen(display);
    // For screen 0 this is "_NET_WM_CM_S0".
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    const bool composited =
        XGetSelectionOwner(display, XInternAtom(display, name.constData(), False)) != None;
    XCloseDisplay(display);
    return composited ? Composited : Uncomposited;
}

bool DesktopSetup::drawsStraightToTheMonitor()
{
    // The "dual" desktop is excluded even without a compositing manager.
    return current() == Uncomposited && qEnvironmentVariable("LUMADOCK_DESKTOP") != "dual";
}

bool DesktopSetup::castsShadows()
{
    static const QStringList shadowing{QStringLiteral("picomshadow"), QStringLiteral("xcompmgr")};
    return current() == Composited && shadowing.contains(qEnvironmentVariable("LUMADOCK_DESKTOP"));
}

QString DesktopSetup::describe()
{
    const QString desktop = qEnvironmentVariable("LUMADOCK_DESKTOP", QStringLiteral("unnamed"));
    const QString server =
        QStringLiteral("X server %1, the %2 desktop").arg(qEnvironmentVariable("DISPLAY"), desktop);
    switch (current()) {
    case NoServer:
        return QStringLiteral("no X server in DISPLAY");
    case Uncomposited:
        return server + QStringLiteral(", without a compositing manager");
    case Composited:
        return server + QStringLiteral(", with a compositing manager");
    }
    return QString();
}
