#pragma once

#include <QGraphicsLineItem>

// Line mark drawn with antialiasing.
class VokGraphicsLineItem : public QGraphicsLineItem
{
public:
    explicit VokGraphicsLineItem(QGraphicsItem* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};
