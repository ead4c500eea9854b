/*
 * Shows a frameless, always-on-top tool window holding one icon label whose look is switched
 * through WidgetLook. A press records where the pointer grabbed the window. Each move drags the
 * window and asks to close the share bar. A release restores the normal look and asks to open the
 * bar only when no move came in between.
 */
#include "MeetingShareBallWidget.h"

#include "common/ProjectedScreen.h"
#include "look/WidgetLook.h"

#include <QBitmap>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

MeetingShareBallWidget::MeetingShareBallWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MeetingShareBallWidget"));
    setWindowTitle(tr("Form"));
    resize(94, 88);
    setMaximumWidth(94);
    m_iconLabel = new QLabel(this);
    m_iconLabel->setObjectName(QStringLiteral("iconLabel"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_iconLabel);

    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowStaysOnTopHint);
    setFixedSize(70, 88);
    setAttribute(Qt::WA_TranslucentBackground);
    setLook(1);
    // The picture's own shape, so that no clear corner covers the desktop where no
    // compositing manager runs.
    const QImage picture(QStringLiteral(":/image/image/meetingShare/share_ball_normal.png"));
    if (!picture.isNull())
        setMask(QBitmap::fromImage(picture.scaled(size()).createAlphaMask()));

    const QRect screen = ProjectedScreen::geometry();
    // Example: a screen whose right edge is at x 1919 gives a right limit of 1900; the bottom
    // limit keeps a margin of 40 the same way.
    m_rightLimit = screen.right() + 1 - 20;
    m_bottomLimit = screen.bottom() + 1 - 40;
}

void MeetingShareBallWidget::setLook(int look)
{
    if (look == 1)
        WidgetLook::set(m_iconLabel, "normal");
    else if (look == 0)
        WidgetLook::set(m_iconLabel, "none");
    else
        WidgetLook::set(m_iconLabel, "visited");
}

void MeetingShareBallWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        setLook(2);
        m_moved = false;
    }
    // The offset is taken for any button, though only the left button starts a drag.
    m_dragOffset = event->globalPos() - pos();
}

void MeetingShareBallWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const QPoint p = event->globalPos();
    // At an edge the offset is rewritten so that move pins the window: its left side at 0, its top
    // at -10, its left side at the right limit, or its top at the bottom limit. The rewritten
    // offset then holds for the rest of the drag.
    if (p.x() < 1)
        m_dragOffset.setX(p.x());
    if (p.y() < 1)
        m_dragOffset.setY(p.y() + 10);
    if (p.x() >= m_rightLimit)
        m_dragOffset.setX(p.x() - m_rightLimit);
    if (p.y() >= m_bottomLimit)
        m_dragOffset.setY(p.y() - m_bottomLimit);
    move(p - m_dragOffset);
    emit signal_iconClicked(false);
    m_moved = true;
}

void MeetingShareBallWidget::mouseReleaseEvent(QMouseEvent* event)
{
    Q_UNUSED(event);
    // Releasing any button ends the drag.
    m_pressed = false;
    setLook(1);
    if (!m_moved)
        emit signal_iconClicked(true);
}
