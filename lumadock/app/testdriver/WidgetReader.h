#pragma once

#include <QJsonObject>
#include <QPoint>
#include <QString>

class QImage;
class QWidget;

// Reads what a widget shows: whether it is shown and enabled, its text, where it lies on
// the screen, the colour of a pixel and a picture of it. The text of a password field is
// never read, only its length.
class WidgetReader
{
public:
    // Where a picture is taken from: the widget's own painting, or the screen's pixels
    // under it (what the X server shows, video included).
    enum class Source { Widget, Screen };

    static QJsonObject describe(QWidget* widget);
    static QJsonObject describeWindow(QWidget* window);
    static QImage picture(QWidget* widget, Source source);
    // What the X server shows on the whole primary screen.
    static QImage screenPicture();
    // The colour at a point of the widget, "#rrggbb"; empty outside the widget.
    static QString pixel(QWidget* widget, const QPoint& point, Source source);

private:
    static void addText(QWidget* widget, QJsonObject* state);
};
