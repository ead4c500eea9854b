#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

class QLabel;

// A small tip box: one centred line of white text on a picture background, hidden again
// by its timer when it was shown for a time.
class ShowTipWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ShowTipWidget(QWidget* parent = nullptr);

    // Shows the text and the box and hides both after ms milliseconds; an empty text
    // does nothing.
    void setTextInfo(const QString& text, int ms);
    // Shows the translated text and the box, with no timer.
    void setTextInfo(const QString& text);
    void setBackground(const QString& fileName);

public slots:
    void slot_TimerShowTimeout();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_label = nullptr;
    QTimer m_timer{this};
    QPixmap m_background;
};
