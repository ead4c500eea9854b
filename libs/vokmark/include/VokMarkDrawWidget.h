#pragma once

#include "vokmark_export.h"

#include <QWidget>

class QGraphicsScene;

// Window that shows the older annotation window's marks: it owns their scene, which
// covers the desktop, and paints the items itself.
class VOKMARK_EXPORT VokMarkDrawWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VokMarkDrawWidget(QWidget* parent = nullptr);

    QGraphicsScene* scene() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QGraphicsScene* m_scene = nullptr;
};
