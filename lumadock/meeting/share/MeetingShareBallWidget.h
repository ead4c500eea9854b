#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;

// The floating ball of the share overlay: a small draggable icon. A click without a
// movement asks to open the share bar; every drag step asks to close it. The ball stays
// within the desktop's left and top edges and within limits a little inside its right and
// bottom edges. Only its picture takes clicks; the desktop around it stays reachable.
class MeetingShareBallWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MeetingShareBallWidget(QWidget* parent = nullptr);

    // 1 the normal look, 0 none, any other value the look under the pointer.
    void setLook(int look);

signals:
    void signal_iconClicked(bool open);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_iconLabel = nullptr;
    QPoint m_dragOffset;
    bool m_pressed = false;
    bool m_moved = false;
    int m_rightLimit = 0;
    int m_bottomLimit = 0;
};
