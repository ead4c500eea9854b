#pragma once

#include "vokgui_export.h"
#include "VokShadeBaseWidget.h"

class QVBoxLayout;
class VokTopBarWidget;

// White pop-up frame with a title bar, on a shaded, always-on-top dialog. Content
// widgets go below the spacer, at the bottom of the frame.
class VOKGUI_EXPORT VokPopupWidget : public VokShadeBaseWidget
{
    Q_OBJECT

public:
    explicit VokPopupWidget(QWidget* parent = nullptr);

    void addWidget(QWidget* widget);
    void insertWidget(int index, QWidget* widget);
    QVBoxLayout* mainLayout() const;
    VokTopBarWidget* topBar() const;

private:
    QVBoxLayout* m_mainLayout = nullptr;
    VokTopBarWidget* m_topBar = nullptr;
};
