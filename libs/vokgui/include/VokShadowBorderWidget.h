#pragma once

#include "vokgui_export.h"

#include <QPoint>
#include <QWidget>

class QFrame;
class QLayout;

// Frameless translucent window with a soft shadow around a white rounded centre frame,
// which subclasses fill. Optionally dragged by any point of its surface. As a window of its
// own with the shadow border only, its mask is the white frame, so no transparent part of
// it covers the desktop where no compositing manager runs.
class VOKGUI_EXPORT VokShadowBorderWidget : public QWidget
{
    Q_OBJECT

public:
    enum eShadowType {
        ShadowBorder = 2, // shadow rings and white frame
        ParentShade = 4   // shade over the parent's area
    };
    Q_DECLARE_FLAGS(eShadowTypes, eShadowType)

    explicit VokShadowBorderWidget(QWidget* parent = nullptr);

    void setCenterLayout(QLayout* layout);
    void setCenterFrameFixSize(int w, int h);
    void setBackgroundColor(const QString& colour);
    void setBackGroundColr(const QColor& colour);
    void setShadowType(eShadowTypes type);
    void setWindowMoveEnable(bool enable);

    QFrame* centerFrame() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void moveBy(const QPoint& globalPos);
    void updateMask();

    QFrame* m_centerFrame = nullptr;
    QPoint m_lastPos;
    bool m_moveEnabled = false;
    eShadowTypes m_shadowType = ShadowBorder;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(VokShadowBorderWidget::eShadowTypes)
