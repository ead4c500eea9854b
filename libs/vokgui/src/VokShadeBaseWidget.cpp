/*
 * A frameless, always-on-top tool dialog that dims its whole area with a translucent dark fill. It
 * centres one frame inside, with stretches on all four sides, and subclasses fill that frame
 * through setCenterLayout and may fix its size.
 */
#include "VokShadeBaseWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

VokShadeBaseWidget::VokShadeBaseWidget(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);

    m_centerFrame = new QFrame(this);
    auto* row = new QHBoxLayout();
    row->addStretch();
    row->addWidget(m_centerFrame);
    row->addStretch();
    auto* column = new QVBoxLayout(this);
    column->addStretch();
    column->addLayout(row);
    column->addStretch();
}

void VokShadeBaseWidget::setCenterFixsize(int w, int h)
{
    m_centerFrame->setFixedSize(w, h);
}

void VokShadeBaseWidget::setCenterLayout(QLayout* layout)
{
    m_centerFrame->setLayout(layout);
}

void VokShadeBaseWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    // Alpha 102 of 255 keeps the tint about 40 percent opaque over what lies beneath.
    painter.fillRect(rect(), QColor(13, 32, 53, 102));
}
