#pragma once

#include <QGraphicsPolygonItem>

// Arrow mark: a filled polygon drawn with antialiasing.
class VokGraphicsArrowItem : public QGraphicsPolygonItem
{
public:
    explicit VokGraphicsArrowItem(QGraphicsItem* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};
