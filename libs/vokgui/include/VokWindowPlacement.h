#pragma once

#include "vokgui_export.h"

#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;
class QWindow;

// Where the program's windows open, decided in one place as each top-level window is
// about to show: a prompt is centred on its parent window; a window that was never given
// a position is centred on the screen of the active window (or the primary screen); a
// window of a fixed size larger than that screen's available area is made smaller, as far
// as its layout lets it; and then every window is moved inside the available area of the
// screen it belongs to. Menus
// and tool tips place themselves and are left alone, as are maximised and full-screen
// windows. A window shown is raised (tool windows excepted), as a window manager raises a
// window it maps; and once exposed, it takes the place the window system really gave it.
class VOKGUI_EXPORT VokWindowPlacement : public QObject
{
    Q_OBJECT

public:
    // Watches every window of the application from now on; once is enough.
    static void install();
    // Marks window as a prompt: a question or notice box of its parent window. Dialogs
    // are prompts without the mark.
    static void setPrompt(QWidget* window);
    static bool isPrompt(const QWidget* window);

    // frame moved as little as it takes to lie inside available, the screen's area less
    // its panels; along a side longer than available, inside screen (the whole screen)
    // instead; along a side longer than the screen too, at the screen's start.
    static QRect placed(const QRect& frame, const QRect& available, const QRect& screen);

    // The size of a window given a fixed size: at most room (the available area less the
    // window's frame) along each side, but never below least (what its layout needs).
    static QSize fitted(const QSize& given, const QSize& least, const QSize& room);

    // The top-level widget shown in the native window: the toolkit's lookup by a window's id
    // keeps the one it replaced when the widget's flags changed. Null for none.
    static QWidget* widgetOf(const QWindow& handle);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit VokWindowPlacement(QObject* parent);
    static void place(QWidget* window);
    static void fitToScreen(QWidget* window, const QRect& available);
    static void takeServerPlace(QWidget* window);
};
