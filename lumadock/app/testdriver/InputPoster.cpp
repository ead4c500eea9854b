/*
 * Delivers synthetic mouse and key input for the test driver. Each event is posted to the native
 * window of the widget's top-level window, so Qt routes it, as it would real input, to the child
 * under the point or to the focus widget. Every public call first asks refusal(). A non-empty
 * reason means nothing was posted, and an empty one means every event of the gesture was queued.
 * Mouse points travel from widget coordinates to window coordinates through global ones.
 */
#include "InputPoster.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

QString InputPoster::refusal(QWidget* widget)
{
    QWidget* window = widget->window();
    // windowHandle() stays null until the window exists natively, and postEvent needs that handle
    // as its receiver. This check therefore also guards the posting done later.
    if (!widget->isVisible() || !window->windowHandle())
        return QStringLiteral("not shown");
    QWidget* modal = QApplication::activeModalWidget();
    // Input goes through only when no modal window is active, when the target is the modal window
    // itself, or when the target is parented under it. With an unrelated dialog modal, the reply
    // names that dialog's object name.
    if (modal && modal != window && !modal->isAncestorOf(window))
        return QStringLiteral("blocked by the modal window ") + modal->objectName();
    return QString();
}

void InputPoster::postMouse(QWidget* widget, int type, const QPoint& point, Qt::MouseButton button,
                            Qt::MouseButtons buttons)
{
    QWidget* window = widget->window();
    // The point is converted to global coordinates and back into the top-level window. For
    // example, (5,5) in a child whose top-left corner sits at (100,40) of its window becomes
    // (105,45).
    const QPoint global = widget->mapToGlobal(point);
    const QPoint inWindow = window->mapFromGlobal(global);
    QCoreApplication::postEvent(window->windowHandle(),
                                new QMouseEvent(QEvent::Type(type), inWindow, inWindow, global,
                                                button, buttons, Qt::NoModifier));
}

void InputPoster::postKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers,
                          const QString& text)
{
    QWindow* window = widget->window()->windowHandle();
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

QString InputPoster::click(QWidget* widget, const QPoint& point, Qt::MouseButton button, bool twice)
{
    const QString reason = refusal(widget);
    if (!reason.isEmpty())
        return reason;
    // The buttons argument gives the state after each event: the button is held after the press
    // and nothing is held after the release.
    postMouse(widget, QEvent::MouseButtonPress, point, button, button);
    postMouse(widget, QEvent::MouseButtonRelease, point, button, Qt::NoButton);
    if (twice) {
        // The second press comes before the double-click event, so the widget sees press, release,
        // press, double-click, release.
        postMouse(widget, QEvent::MouseButtonPress, point, button, button);
        postMouse(widget, QEvent::MouseButtonDblClick, point, button, button);
        postMouse(widget, QEvent::MouseButtonRelease, point, button, Qt::NoButton);
    }
    return QString();
}

QString InputPoster::drag(QWidget* widget, const QPoint& from, const QPoint& to, int steps)
{
    const QString reason = refusal(widget);
    if (!reason.isEmpty())
        return reason;
    // A zero or negative count still gives one move, and larger counts are capped at 100. For
    // example, going from (0,0) to (30,0) in 3 steps moves through (10,0), (20,0) and (30,0).
    steps = qBound(1, steps, 100);
    postMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i)
        postMouse(widget, QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton,
                  Qt::LeftButton);
    postMouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    return QString();
}

QString InputPoster::type(QWidget* widget, const QString& text)
{
    const QString reason = refusal(widget);
    if (!reason.isEmpty())
        return reason;
    for (const QChar c : text) {
        // Printable ASCII has the key code of its upper-case form; other characters come
        // as text only, as an input method gives them.
        const int key = c.unicode() > 0x20 && c.unicode() < 0x7f ? c.toUpper().unicode()
                                                                 : int(Qt::Key_unknown);
        postKey(widget, key, Qt::NoModifier, QString(c));
    }
    return QString();
}

QString InputPoster::key(QWidget* widget, const QString& name)
{
    const struct
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier},
        {"Escape", Qt::Key_Escape, Qt::NoModifier},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
        {"Delete", Qt::Key_Delete, Qt::NoModifier},
        {"Tab", Qt::Key_Tab, Qt::NoModifier},
        {"Up", Qt::Key_Up, Qt::NoModifier},
        {"Down", Qt::Key_Down, Qt::NoModifier},
        {"SelectAll", Qt::Key_A, Qt::ControlModifier},
    };
    for (const auto& entry : keys) {
        // refusal() is checked only once the name matches, so an unknown name is reported as such
        // even for a hidden widget.
        if (name != QLatin1String(entry.name))
            continue;
        const QString reason = refusal(widget);
        if (reason.isEmpty())
            postKey(widget, entry.key, entry.modifiers, QString());
        return reason;
    }
    return QStringLiteral("unknown key ") + name;
}
