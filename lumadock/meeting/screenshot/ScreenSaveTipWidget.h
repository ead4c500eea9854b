#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;

// The small tip "图片已保存" with a button to look at the picture, shown after a
// screenshot was saved and hidden again by its timer. Hidden otherwise, its time is over:
// the timer's end never comes later for a tip that is gone.
class ScreenSaveTipWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenSaveTipWidget(QWidget* parent = nullptr);

    // Shows the tip for msec milliseconds; an empty text does nothing. The label keeps
    // its own text.
    void showTip(const QString& text, int msec);

signals:
    void signal_checkSaveImage();
    void signal_ScreensavewidgetHide();

public slots:
    void slot_TimerShowTimeout();

private slots:
    void on_checkImagePbtn_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setupUi();

    QTimer m_timer{this};
    QPixmap m_background;
    QLabel* m_warningLabel = nullptr;
    QPushButton* m_checkImage = nullptr;
};
