#include "SolidWindow.h"

#include <QTest>

std::unique_ptr<QWidget> showSolidWindow(const QColor& colour, const QRect& geometry)
{
    auto window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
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
