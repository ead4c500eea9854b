#pragma once

#include <QPoint>
#include <QString>

class QWidget;

// Sends a user's input to the window that holds a widget, as the window system would:
// mouse events go to the top-level window at a point and reach whatever child lies there,
// key events reach the window's focus widget. Events are posted, so they are handled
// after the caller returns, in the order sent. Input to a window that a modal window
// blocks, or to a window that is not shown, is refused with a reason.
class InputPoster
{
public:
    // point is in the widget's coordinates; a double click is two clicks in a row as the
    // window system reports them. Empty reason on success.
    static QString click(QWidget* widget, const QPoint& point, Qt::MouseButton button,
                         bool twice = false);
    // A press at from, moves in steps to to, and a release there.
    static QString drag(QWidget* widget, const QPoint& from, const QPoint& to, int steps);
    // Types the text into the focus widget of the widget's window.
    static QString type(QWidget* widget, const QString& text);
    // One key by name: "Return", "Escape", "Backspace", "Delete", "Tab", "Up", "Down",
    // "SelectAll".
    static QString key(QWidget* widget, const QString& name);

private:
    static QString refusal(QWidget* widget);
    static void postMouse(QWidget* widget, int type, const QPoint& point, Qt::MouseButton button,
                          Qt::MouseButtons buttons);
    static void postKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers,
                        const QString& text);
};
