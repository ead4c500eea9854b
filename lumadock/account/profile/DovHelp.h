#pragma once

#include "VokShadowBorderWidget.h"

class DovTopBarWidget;

// The help window of the account panel: how muting everybody works and what carbon points
// are. Its title bar moves it, minimises it and closes it.
class DovHelp : public VokShadowBorderWidget
{
    Q_OBJECT

public:
    explicit DovHelp(QWidget* parent = nullptr);

private:
    void setupUi(QWidget* form);

    DovTopBarWidget* m_topBar = nullptr;
};
