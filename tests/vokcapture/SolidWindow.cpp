#include "SolidWindow.h"

#include <QTest>

std::unique_ptr<QWidget> showSolidWindow(const QColor& colour, const QRect& geometry)
{
    // It takes no focus from a window manager: when it goes, the manager would give the
    // focus to another window and repaint that one's frame.
    auto window = std::make_unique<QWidget>(nullptr,
                                            Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, colour);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setGeometry(geometry);
    window->show();
    window->raise();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}
