#pragma once

#include "vokgui_export.h"

#include <QObject>

#include <memory>

// Tells when a window that a window manager manages comes to lie above one of the program's
// shown overlay layers (VokOverlayLayer). Layers are stacked by the program alone: a manager
// that raises a window the user picks above every other window, layers included, leaves
// the program to raise its layers again, in their order. Windows no manager manages (menus,
// tips and other layers of other programs) are left where they are. Nothing off X11. GUI
// thread only: it hears the server on a connection of its own while active.
class VOKGUI_EXPORT VokOverlayStack : public QObject
{
    Q_OBJECT

public:
    explicit VokOverlayStack(QObject* parent = nullptr);
    ~VokOverlayStack() override;

    void setActive(bool active);
    bool isActive() const;
    // Whether a managed window lies above a shown layer now; one question to the server.
    bool covered() const;

signals:
    void signal_covered();

private:
    struct Hearing;
    void look();

    std::unique_ptr<Hearing> m_hearing;
    bool m_lookQueued = false;
};
