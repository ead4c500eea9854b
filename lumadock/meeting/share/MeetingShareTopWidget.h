#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The share bar's toolbar: three rows of three buttons (microphone, marks, attendees;
// invite, screenshot, settings; leave or end, pause or quit, stop projecting) under a
// button that folds it to its first row and unfolds it again. Which leave, pause and
// stop buttons show depends on the toolbar mode:
//   0 watching, master    1 projecting, master
//   2 watching, other     3 projecting, other
class MeetingShareTopWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MeetingShareTopWidget(QWidget* parent = nullptr);

    // Stores the mode and shows its buttons; the other buttons keep their state.
    void setMode(int mode);
    int mode() const;
    // The terminal's microphone: 0 no device, 1 muted, 2 on.
    void setMicState(int state);
    // Shows the indicator under the marks button (true) or the attendees button (false).
    void setMarkPageShown(bool markPage);
    // The folding button ready to fold again.
    void showStretchButton();
    // The end button instead of the leave button.
    void showEndButton();
    // While this terminal's projection is paused the resume button shows.
    void setPaused(bool paused);

signals:
    void signal_attendeeWlgShow();
    void signal_markWlgShow();
    void signal_stretchWlg();
    void signal_pushWlg();
    void signal_screenshotsPBtn_clicked();
    void signal_quitAllScreen();
    void signal_leaveMeeting();
    void signal_endMeeting();
    void signal_invitePBtn_clicked();
    void signal_muteMyself(bool mute);
    void signal_suspendMeeting(bool pause);
    void signal_setShow();

private slots:
    void on_mutePBtn_clicked();
    void on_muteRmovePBtn_clicked();
    void on_markPBtn_clicked();
    void on_attendeePBtn_clicked();
    void on_invitePBtn_clicked();
    void on_screenshotsPBtn_clicked();
    void on_setPBtn_clicked();
    void on_endPBtn_clicked();
    void on_leavePBtn_clicked();
    void on_pausePBtn_clicked();
    void on_pauseingPBtn_clicked();
    void on_quitAllPBtn_clicked();
    void on_stopPBtn_clicked();
    void on_stretchPBtn_clicked();
    void on_pushPBtn_clicked();

private:
    void setupUi();
    QPushButton* addButton(const char* objectName, const QRect& geometry);
    QLabel* addLabel(const char* objectName, const QRect& geometry);

    int m_mode = 0;
    QPushButton* m_mute = nullptr;
    QPushButton* m_muteRemove = nullptr;
    QLabel* m_noSpeak = nullptr;
    QLabel* m_markLabel = nullptr;
    QLabel* m_attendLabel = nullptr;
    QPushButton* m_end = nullptr;
    QPushButton* m_leave = nullptr;
    QPushButton* m_pause = nullptr;
    QPushButton* m_pauseing = nullptr;
    QPushButton* m_quitAll = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_stretch = nullptr;
    QPushButton* m_push = nullptr;
};
