#pragma once

#include "vokmark_export.h"

#include <QPen>
#include <QPoint>
#include <QWidget>

namespace Vok {

// A mark drawn as a widget of its own, between two stored points in its coordinates.
class VOKMARK_EXPORT VokMarkItem : public QWidget
{
    Q_OBJECT

public:
    explicit VokMarkItem(QWidget* parent = nullptr);

    void setPoints(const QPoint& start, const QPoint& end);
    QPoint startPoint() const;
    QPoint endPoint() const;
    void setPen(const QPen& pen);
    QPen pen() const;

private:
    QPoint m_start;
    QPoint m_end;
    QPen m_pen;
};

} // namespace Vok
