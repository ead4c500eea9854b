#include "VokScreenRepaint.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <cmath>

struct VokScreenRepaint::Watch
{
    Display* display = nullptr;
    Damage damage = 0;
    int damageEvents = 0;
    // Device pixels drawn since the watch started.
    QRegion drawn;

    ~Watch()
    {
        if (damage)
            XDamageDestroy(display, damage);
        XCloseDisplay(display);
    }

    // Takes in the notices of what the server drew before now.
    void readNotices()
    {
        XSync(display, False);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageEvents + XDamageNotify) {
                const auto& notice = reinterpret_cast<const XDamageNotifyEvent&>(event);
                drawn += QRect(notice.area.x, notice.area.y, notice.area.width, notice.area.height);
            }
        }
    }
};

namespace {

// True when a compositing manager holds the screen's selection.
bool compositorRuns(Display* display)
{
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, name.constData(), False)) != None;
}

} // namespace

VokScreenRepaint::VokScreenRepaint()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    auto watch = std::make_unique<Watch>();
    watch->display = display;
    int errorBase = 0;
    if (!compositorRuns(display)
        || !XDamageQueryExtension(display, &watch->damageEvents, &errorBase))
        return;
    // Each drawing on the screen is told as it is done, the manager's too.
    watch->damage = XDamageCreate(watch->display, DefaultRootWindow(watch->display),
                                  XDamageReportRawRectangles);
    m_watch = std::move(watch);
    // A new damage reports the whole screen at once.
    restart();
}

VokScreenRepaint::~VokScreenRepaint() = default;

void VokScreenRepaint::restart()
{
    if (!m_watch)
        return;
    m_watch->readNotices();
    m_watch->drawn = QRegion();
}

bool VokScreenRepaint::drawnOver(const QRect& area)
{
    if (!m_watch || area.isEmpty())
        return true;
    m_watch->readNotices();
    // The server counts device pixels; the desktop's coordinates are scaled by one factor
    // for every screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal scale = screen ? screen->devicePixelRatio() : 1.0;
    const QRect pixels(QPoint(int(std::floor(area.x() * scale)), int(std::floor(area.y() * scale))),
                       QPoint(int(std::ceil((area.right() + 1) * scale)) - 1,
                              int(std::ceil((area.bottom() + 1) * scale)) - 1));
    // Nothing is drawn off the screen.
    Display* display = m_watch->display;
    const QRect screenPixels(0, 0, DisplayWidth(display, DefaultScreen(display)),
                             DisplayHeight(display, DefaultScreen(display)));
    return (QRegion(pixels.intersected(screenPixels)) - m_watch->drawn).isEmpty();
}
