/*
 * Shows a 300×60 box with a centred label over a background picture, which paintEvent stretches
 * across the whole widget. The timed setTextInfo starts the member timer; on timeout,
 * slot_TimerShowTimeout hides the box and stops the timer. The untimed overload shows translated
 * text and leaves the timer alone.
 */
#include "ShowTipWidget.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>

ShowTipWidget::ShowTipWidget(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ShowTipWidget"));
    resize(300, 60);
    setWindowTitle(QStringLiteral("Form"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setGeometry(10, 0, 281, 51);
    QFont font;
    font.setFamily(QStringLiteral("新宋体"));
    font.setWeight(50);
    m_label->setFont(font);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setText(tr("信息提示"));

    m_timer.setObjectName(QStringLiteral("showTimer"));
    connect(&m_timer, &QTimer::timeout, this, &ShowTipWidget::slot_TimerShowTimeout);
    m_background.load(QStringLiteral(":/image/image/showtip_bg.png"));
}

void ShowTipWidget::setTextInfo(const QString& text, int ms)
{
    if (text.isEmpty())
        return;
    // Starting a running timer restarts it, so each new tip gets its full ms.
    m_timer.start(ms);
    m_label->setText(text);
    show();
}

void ShowTipWidget::setTextInfo(const QString& text)
{
    // A timer still running from the timed overload keeps going and hides this text when it fires.
    m_label->setText(QCoreApplication::translate("ShowTipWidget", text.toUtf8().constData()));
    show();
}

void ShowTipWidget::setBackground(const QString& fileName)
{
    m_background.load(fileName);
    update();
}

void ShowTipWidget::slot_TimerShowTimeout()
{
    hide();
    m_timer.stop();
}

void ShowTipWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    // A picture that failed to load is null and draws nothing.
    painter.drawPixmap(rect(), m_background);
}
