/*
 * Drives one button from a timer owned by the object: start disables it and arms the timer,
 * slot_tick relabels it each interval, and the final tick or a reset enables it again.
 */
#include "VerifyCodeCountdown.h"

#include <QPushButton>

VerifyCodeCountdown::VerifyCodeCountdown(QPushButton* button, QObject* parent)
    : QObject(parent)
    , m_button(button)
{
    m_timer.setObjectName(QStringLiteral("resendTimer"));
    connect(&m_timer, &QTimer::timeout, this, &VerifyCodeCountdown::slot_tick);
}

void VerifyCodeCountdown::start()
{
    // The button keeps its current text until the first tick, one interval later.
    m_remaining = kSteps;
    m_button->setEnabled(false);
    m_timer.start(m_intervalMs);
}

void VerifyCodeCountdown::reset()
{
    m_timer.stop();
    m_remaining = kSteps;
    m_button->setEnabled(true);
    m_button->setText(tr("获取验证码"));
}

bool VerifyCodeCountdown::isRunning() const
{
    return m_timer.isActive();
}

void VerifyCodeCountdown::setTickInterval(int ms)
{
    m_intervalMs = ms;
    // Restarting an active timer begins a fresh interval with the new length.
    if (m_timer.isActive())
        m_timer.start(ms);
}

void VerifyCodeCountdown::slot_tick()
{
    if (m_remaining <= 0) {
        reset();
        emit signal_finished();
        return;
    }
    m_button->setText(tr("重新获取(%1)").arg(m_remaining));
    --m_remaining;
}
