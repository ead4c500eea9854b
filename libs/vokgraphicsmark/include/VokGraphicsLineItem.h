/*
 * Line item whose painting turns on antialiasing before the standard line drawing, so slanted
 * strokes come out smooth.
 */
#pragma once

#include "vokgraphicsmark_export.h"

#include <QGraphicsLineItem>

// Line mark drawn with antialiasing.
class VOKGRAPHICSMARK_EXPORT VokGraphicsLineItem : public QGraphicsLineItem
{
public:
    explicit VokGraphicsLineItem(QGraphicsItem* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};
