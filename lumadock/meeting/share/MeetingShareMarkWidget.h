#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

// The annotation palette, first page of the share bar: buttons for the drawing tool, the
// pen colour and the erase operations. It only shows which tool and colour are chosen
// and emits one signal per button; the share bar turns them into codes.
class MeetingShareMarkWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MeetingShareMarkWidget(QWidget* parent = nullptr);

    // Red and the mouse.
    void reset();
    // 0 mouse, 1 arrow, 2 rectangle, 3 text; any other value hides every tool marker.
    void setToolMarker(int tool);
    // 0 red, 1 blue, 2 yellow, 3 peach; other values change nothing.
    void setColorMarker(int color);
    // The toolbar mode: while this terminal projects (1, 3) every erase button is
    // offered, otherwise only undo and clear all, side by side.
    void setMode(int mode);

signals:
    void signal_eraserBtn_clicked();
    void signal_MouseBtn_clicked();
    void signal_arrowBtn_clicked();
    void signal_rectangleBtn_clicked();
    void signal_textBtn_clicked();
    void signal_paletteBtn_clicked();
    void signal_redPBtn_clicked();
    void signal_bluePBtn_clicked();
    void signal_yellowBtn_clicked();
    void signal_peachPBtn_clicked();
    void signal_rubberPBtn_clicked();
    void signal_eraserallPbtn_clicked();
    void signal_eraserMyPBtn_clicked();
    void signal_eraserOtherPBtn_clicked();

private slots:
    void on_MouseBtn_clicked();
    void on_arrowBtn_clicked();
    void on_rectangleBtn_clicked();
    void on_textBtn_clicked();
    void on_redPBtn_clicked();
    void on_bluePBtn_clicked();
    void on_yellowBtn_clicked();
    void on_peachPBtn_clicked();
    void on_rubberPBtn_clicked();
    void on_eraserallPbtn_clicked();
    void on_eraserMyPBtn_clicked();
    void on_eraserOtherPBtn_clicked();

private:
    void setupUi();
    QPushButton* addButton(QWidget* parent, const char* objectName, const QRect& geometry,
                           const QString& text = QString());
    QLabel* addMarker(QWidget* parent, const char* objectName, const QRect& geometry);
    static void showOnly(const QList<QLabel*>& group, int index);
    void placeEraseButtons(const QList<QPushButton*>& offered);

    QList<QLabel*> m_toolMarkers;  // mouse, arrow, rectangle, text
    QList<QLabel*> m_colorMarkers; // red, blue, yellow, peach
    QPushButton* m_rubber = nullptr;
    QPushButton* m_eraserAll = nullptr;
    QPushButton* m_eraserMy = nullptr;
    QPushButton* m_eraserOther = nullptr;
    QFrame* m_eraseEnd = nullptr; // the separator under the erase buttons
};
