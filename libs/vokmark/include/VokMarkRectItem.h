/*
 * A VokMarkItem subclass, not exported, that paints itself through its own paintEvent.
 */
#pragma once

#include "VokMarkItem.h"

namespace Vok {

class VokMarkRectItem : public VokMarkItem
{
    Q_OBJECT

public:
    explicit VokMarkRectItem(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Vok
