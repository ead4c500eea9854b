#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRgb>
#include <QScreen>
#include <QWidget>

// What a translucent window lets through on an X server without a compositing manager:
// a plain green window to lay it over, and the colour the screen shows at a point.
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
    }
};

// How far apart two colours are: the differences of their red, green and blue summed.
inline int colourDistance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

inline QColor screenPixel(const QPoint& point)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, point.x(), point.y(), 1, 1)
        .toImage()
        .pixelColor(0, 0);
}

// What the X server shows in a rectangle of the screen (global coordinates): the root
// window's pixels, with every window and any compositing manager's drawing in them.
inline QImage screenPicture(const QRect& area)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage();
}

// What the X server shows where a widget lies on the screen.
inline QImage screenPicture(const QWidget& widget)
{
    return screenPicture(QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()));
}
