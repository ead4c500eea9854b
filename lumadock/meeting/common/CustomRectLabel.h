#pragma once

#include <QLabel>

class QFrame;
class QLayout;

// An orange frame laid over the whole desktop while a screen is projected. Only the
// ring and what its inner frame holds belong to the window (its mask), so the desktop
// inside stays visible and takes the clicks also without a compositing manager.
class CustomRectLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CustomRectLabel(QWidget* parent = nullptr);

    // Gives the inner frame, which fills the inside of the ring, a layout.
    void setInnerLayout(QLayout* layout);
    QFrame* innerFrame() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateMask();

    QFrame* m_innerFrame = nullptr;
};
