#pragma once

#include <QWidget>

class QAbstractButton;
class QLabel;
class QPushButton;
class QToolButton;

// The strip at the foot of the in-meeting window: own microphone buttons, settings,
// participant count, and the host's mute-all buttons and the leave button. Its buttons
// only emit signals; the window drives its look through the setters.
class ProjectingStatusBar : public QWidget
{
    Q_OBJECT

public:
    // Button bits for setButtonText and setButtonToolTip.
    enum eButton {
        NoAudioDeviceButton = 1,
        SelfMuteButton = 2,
        SelfUnMuteButton = 4,
        SettingButton = 8,
        LeaveButton = 16,
        AllMuteButton = 32,
        AllUnMuteButton = 64
    };

    explicit ProjectingStatusBar(QWidget* parent = nullptr);

    // Shows (true) or hides both mute-all buttons.
    void setHostMode(bool host);
    void setButtonText(int buttons, const QString& text);
    void setButtonToolTip(int buttons, const QString& text);
    void setParticipantCount(int count);
    // 0 no microphone device, 1 muted, 2 on; other values change nothing.
    void setSelfMuteState(int micState);
    void setSelfMuteEnabled(bool enabled);
    void setSelfUnMuteEnabled(bool enabled);
    void setAllMuteEnabled(bool enabled);
    void setAllUnMuteEnabled(bool enabled);

signals:
    void signal_allUnMuted();
    void signal_allMuted();
    void signal_selfMuted();
    void signal_selfUnMute();
    void signal_setting();
    void signal_leave();

public slots:
    // In host mode shows the button that undoes the meeting's present mute-all state.
    void slot_setAllMikeSate(bool allMuted);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QToolButton* newToolButton(const char* objectName, const QString& toolTip);
    QPushButton* newPushButton(const char* objectName, const QString& text);
    QList<QAbstractButton*> buttons(int bits) const;

    QToolButton* m_noAudioDevice = nullptr;
    QToolButton* m_selfMute = nullptr;
    QToolButton* m_selfUnMute = nullptr;
    QLabel* m_totalLabel = nullptr;
    QToolButton* m_setting = nullptr;
    QPushButton* m_leave = nullptr;
    QPushButton* m_allMute = nullptr;
    QPushButton* m_allUnMute = nullptr;
    bool m_hostMode = false;
};
