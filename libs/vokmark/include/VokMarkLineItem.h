/*
 * A VokMarkItem subclass that paints itself through its own paintEvent override.
 */
#pragma once

#include "vokmark_export.h"
#include "VokMarkItem.h"

namespace Vok {

class VOKMARK_EXPORT VokMarkLineItem : public VokMarkItem
{
    Q_OBJECT

public:
    explicit VokMarkLineItem(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Vok
