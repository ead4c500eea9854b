/*
 * Lets a plain QWidget show its style-sheet background and border by asking the style to draw
 * PE_Widget with the widget's own state.
 */
#include "ConferenceScreenWidget.h"

#include <QPainter>
#include <QStyleOption>

ConferenceScreenWidget::ConferenceScreenWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ConferenceScreenWidget"));
}

void ConferenceScreenWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
