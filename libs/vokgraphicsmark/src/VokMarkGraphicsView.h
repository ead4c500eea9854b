#pragma once

#include <QGraphicsView>

namespace Vok {

// Translucent view that shows the marks; it owns its scene.
class VokMarkGraphicsView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit VokMarkGraphicsView(QWidget* parent = nullptr);
};

} // namespace Vok
