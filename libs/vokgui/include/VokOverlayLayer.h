#pragma once

#include "vokgui_export.h"

#include <QList>
#include <QObject>

#include <functional>

class QWidget;

// A window laid over the whole desktop that no window manager manages, so that none can
// stack, tile, list, frame or withdraw it by its own policy: the program stacks such windows
// itself, in the order it raises them. On X11 each is an override-redirect window that tells
// compositing managers to draw it as it is: the window type they draw without shadow,
// dimming or a see-through of an unfocused window, and an explicit full opacity unless the
// window asks for less. A layer that takes the keyboard is given the input focus each time it
// is on the screen and each time it is clicked (no manager hands it over, and the toolkit does
// not on a click); the others never take it. Off X11 only the flags apply.
// GUI thread only.
class VOKGUI_EXPORT VokOverlayLayer : public QObject
{
    Q_OBJECT

public:
    enum class Keyboard { Never, Takes };

    // The window becomes a frameless layer; its native window is made again if it had one
    // (hidden first, as any change of its flags does).
    static void adopt(QWidget& window, Keyboard keyboard);
    // The window goes back to the flags it had before it was adopted, hidden.
    static void release(QWidget& window);
    static bool isLayer(const QWidget& window);
    // The top-level windows that are layers and shown now, each with its native window.
    static QList<QWidget*> shown();
    // Calls reaction in context's thread, once the event is over, each time a layer hides.
    static QMetaObject::Connection whenALayerHides(QObject* context,
                                                   std::function<void()> reaction);

signals:
    void layerHidden();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    VokOverlayLayer() = default;
    static VokOverlayLayer& filter();
};
