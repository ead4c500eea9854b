#include "VokMarkViewPortWidget.h"

namespace Vok {

VokMarkViewPortWidget::VokMarkViewPortWidget(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

} // namespace Vok
