#pragma once

#include "vokgui_export.h"

#include <QDialog>

class QFrame;
class QLayout;

// Frameless, stay-on-top tool dialog that darkens its whole area and centres a frame.
class VOKGUI_EXPORT VokShadeBaseWidget : public QDialog
{
    Q_OBJECT

public:
    explicit VokShadeBaseWidget(QWidget* parent = nullptr);

    void setCenterFixsize(int w, int h);
    void setCenterLayout(QLayout* layout);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFrame* m_centerFrame = nullptr;
};
