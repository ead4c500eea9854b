#pragma once

#include <QWidget>

namespace Vok {

// Viewport of the mark view: a plain widget with a translucent background.
class VokMarkViewPortWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VokMarkViewPortWidget(QWidget* parent = nullptr);
};

} // namespace Vok
