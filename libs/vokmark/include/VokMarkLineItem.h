#pragma once

#include "VokMarkItem.h"

namespace Vok {

class VokMarkLineItem : public VokMarkItem
{
    Q_OBJECT

public:
    explicit VokMarkLineItem(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Vok
