#pragma once

#include <QObject>
#include <QTimer>

class QPushButton;

// The resend countdown of a verification-code button. Started after a request, it keeps
// the button disabled and counts down once a second, showing "重新获取(60)" on the first
// tick and "重新获取(1)" on the sixtieth; the next tick ends it: the button is enabled
// again with "获取验证码" and signal_finished follows.
class VerifyCodeCountdown : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSteps = 60;

    VerifyCodeCountdown(QPushButton* button, QObject* parent);

    void start();
    // Stops the countdown and gives the button back, without signal_finished.
    void reset();
    bool isRunning() const;
    // The time between two ticks; 1000 ms unless a test shortens it.
    void setTickInterval(int ms);

signals:
    void signal_finished();

public slots:
    // One step of the countdown; the timer calls it.
    void slot_tick();

private:
    QPushButton* m_button;
    QTimer m_timer{this};
    int m_remaining = kSteps;
    int m_intervalMs = 1000;
};
