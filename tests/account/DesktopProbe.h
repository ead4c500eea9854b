#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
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

inline QColor screenPixel(const QPoint& point)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, point.x(), point.y(), 1, 1)
        .toImage()
        .pixelColor(0, 0);
}
