#pragma once

#include "XwdFramebuffer.h"

#include <QGuiApplication>
#include <QImage>
#include <QRgb>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtPlatformHeaders/QXcbWindowFunctions>

#include <cmath>

// How long a check waits for the monitor to show a change: a window or compositing manager
// on a busy machine puts windows on the screen in its own time.
constexpr int kShownOnScreenMs = 20000;

// Waits until a check of what the monitor shows holds, and passes as soon as it held once.
// QTRY_ looks once more after the check held: a window a window manager takes in again late
// blinks on the screen meanwhile, and that look can fall on the blink.
#define VERIFY_ON_SCREEN(expr, message)                                                            \
    QVERIFY2(QTest::qWaitFor([&] { return bool(expr); }, kShownOnScreenMs), message)
#define VERIFY_SHOWN(expr) VERIFY_ON_SCREEN(expr, #expr)

// What a translucent window lets through on an X server without a compositing manager:
// a plain green window to lay it over, and the colour the screen shows at a point. The
// green window stands for the desktop's own ground: a window manager keeps it beneath the
// others, as it keeps a desktop (a plain window as large as the screen would count as a
// full-screen one, which a window manager lays over every other while it has the focus).
class GreenWindow : public QWidget
{
public:
    explicit GreenWindow(const QRect& geometry)
    {
        setWindowFlags(Qt::FramelessWindowHint);
        setAutoFillBackground(true);
        QPalette green;
        green.setColor(QPalette::Window, Qt::green);
        setPalette(green);
        setGeometry(geometry);
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            winId();
            QXcbWindowFunctions::setWmWindowType(windowHandle(), QXcbWindowFunctions::Desktop);
        }
    }
};

// How far apart two colours are: the differences of their red, green and blue summed.
inline int colourDistance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

// Device pixels per pixel of the desktop's coordinates: one scale for every screen on the
// desktops the tests run on (QT_SCALE_FACTOR).
inline qreal desktopScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

// A rectangle of the desktop's coordinates in the screen's device pixels.
inline QRect deviceArea(const QRect& area)
{
    const qreal scale = desktopScale();
    return QRect(
        QPoint(int(std::lround(area.x() * scale)), int(std::lround(area.y() * scale))),
        QSize(int(std::lround(area.width() * scale)), int(std::lround(area.height() * scale))));
}

// What the monitor shows in a rectangle of the desktop (global coordinates), in device
// pixels, once the X server has done what this process asked of it before: Xvfb's
// framebuffer, with every window and any compositing manager's drawing in it. A null
// image, with a warning, when there is no framebuffer to read.
inline QImage screenPicture(const QRect& area)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::sync();
    QString error;
    QImage picture = XwdFramebuffer::read(deviceArea(area), &error);
    if (picture.isNull())
        qWarning("screenPicture: %s", qPrintable(error));
    picture.setDevicePixelRatio(desktopScale());
    return picture;
}

// What the monitor shows where a widget lies on the screen.
inline QImage screenPicture(const QWidget& widget)
{
    return screenPicture(QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()));
}

// The colour the monitor shows at a point of the desktop (its first device pixel).
inline QColor screenPixel(const QPoint& point)
{
    const QImage picture = screenPicture(QRect(point, QSize(1, 1)));
    return picture.isNull() ? QColor() : picture.pixelColor(0, 0);
}

// The share of a widget's own opaque pixels that the screen shows alike at its place: how
// much of it the monitor shows as it paints itself.
inline double shownAsPainted(QWidget& widget)
{
    const QImage own = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage shown = screenPicture(widget).convertToFormat(QImage::Format_RGB32);
    if (shown.isNull() || shown.size() != own.size())
        return 0;
    int opaque = 0;
    int alike = 0;
    for (int y = 0; y < own.height(); ++y) {
        for (int x = 0; x < own.width(); ++x) {
            if (qAlpha(own.pixel(x, y)) < 255)
                continue;
            ++opaque;
            alike += colourDistance(own.pixel(x, y), shown.pixel(x, y)) < 24;
        }
    }
    return opaque ? double(alike) / opaque : 0;
}
