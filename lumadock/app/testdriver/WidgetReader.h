#pragma once

#include <QJsonObject>
#include <QPoint>
#include <QString>

class QImage;
class QWidget;

// Reads what a widget shows: whether it is shown and enabled, its text, where it lies on
// the screen, the colour of a pixel and a picture of its painting (what the screen shows
// there, the test reads from the X server's framebuffer). The text of a password field
// is never read, only its length.
class WidgetReader
{
public:
    static QJsonObject describe(QWidget* widget);
    static QJsonObject describeWindow(QWidget* window);
    // The widget as it paints itself.
    static QImage picture(QWidget* widget);
    // The colour at a point of the widget's painting, "#rrggbb"; empty outside the widget.
    static QString pixel(QWidget* widget, const QPoint& point);

private:
    static void addText(QWidget* widget, QJsonObject* state);
};
