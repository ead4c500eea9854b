#include "StandInWindow.h"

StandInWindow::StandInWindow(int type, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("window%1").arg(type));
    // Each type its own size, so that a test sees which window another is placed by.
    resize(300 + 20 * type, 200 + 10 * type);
}
