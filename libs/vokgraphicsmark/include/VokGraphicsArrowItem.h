#pragma once

#include "vokgraphicsmark_export.h"

#include <QGraphicsPolygonItem>

// Arrow mark: a filled polygon drawn with antialiasing.
class VOKGRAPHICSMARK_EXPORT VokGraphicsArrowItem : public QGraphicsPolygonItem
{
public:
    explicit VokGraphicsArrowItem(QGraphicsItem* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};
