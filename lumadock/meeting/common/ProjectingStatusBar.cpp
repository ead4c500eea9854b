/*
 * Lays out a fixed 1000 by 50 bar with the microphone, settings, count, host and leave controls in
 * one row, and relays each button's click as its own signal. Which buttons show is up to the
 * caller. setSelfMuteState picks one of the three microphone buttons, and setHostMode and
 * slot_setAllMikeSate pick the mute-all pair. setButtonText and setButtonToolTip reach buttons by
 * eButton bits through buttons().
 */
#include "ProjectingStatusBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

ProjectingStatusBar::ProjectingStatusBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ProjectingStatusBar"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(1000, 50);

    m_noAudioDevice = newToolButton("noAudioDevice", tr("音频输入设备不可用"));
    m_selfMute = newToolButton("selfMute", tr("静音"));
    m_selfUnMute = newToolButton("selfUnMute", tr("解除静音"));
    m_totalLabel = new QLabel(this);
    m_totalLabel->setObjectName(QStringLiteral("totalLabel"));
    m_setting = newToolButton("setting", tr("系统设置"));
    m_leave = newPushButton("leave", tr("离开"));
    m_allMute = newPushButton("allMute", tr("全部静音"));
    m_allUnMute = newPushButton("allUnMute", tr("解除全部静音"));
    // Until setHostMode or slot_setAllMikeSate runs, the mute-all button shows and the unmute-all
    // button is hidden.
    m_allUnMute->hide();
    // Gives the count label its text, with a count of 0, before any real count arrives.
    setParticipantCount(0);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 20, 0);
    layout->setSpacing(10);
    layout->addWidget(m_noAudioDevice);
    layout->addWidget(m_selfMute);
    layout->addWidget(m_selfUnMute);
    layout->addWidget(m_setting);
    layout->addWidget(m_totalLabel);
    // The expanding spacer pushes the mute-all pair and the leave button to the right end.
    layout->addSpacerItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(m_allMute);
    layout->addWidget(m_allUnMute);
    layout->addWidget(m_leave);

    connect(m_allMute, &QPushButton::clicked, this, &ProjectingStatusBar::signal_allMuted);
    connect(m_allUnMute, &QPushButton::clicked, this, &ProjectingStatusBar::signal_allUnMuted);
    connect(m_selfMute, &QToolButton::clicked, this, &ProjectingStatusBar::signal_selfMuted);
    connect(m_selfUnMute, &QToolButton::clicked, this, &ProjectingStatusBar::signal_selfUnMute);
    connect(m_setting, &QToolButton::clicked, this, &ProjectingStatusBar::signal_setting);
    connect(m_leave, &QPushButton::clicked, this, &ProjectingStatusBar::signal_leave);
}

QToolButton* ProjectingStatusBar::newToolButton(const char* objectName, const QString& toolTip)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(objectName));
    button->setFixedSize(36, 36);
    button->setIconSize(QSize(36, 36));
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    return button;
}

QPushButton* ProjectingStatusBar::newPushButton(const char* objectName, const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(objectName));
    button->setFixedSize(73, 28);
    return button;
}

QList<QAbstractButton*> ProjectingStatusBar::buttons(int bits) const
{
    const QList<QAbstractButton*> all{m_noAudioDevice, m_selfMute, m_selfUnMute, m_setting,
                                      m_leave,         m_allMute,  m_allUnMute};
    QList<QAbstractButton*> chosen;
    for (int i = 0; i < all.size(); ++i) {
        // Several bits pick several buttons: 6 gives the self-mute and self-unmute buttons, and
        // bits above 64 pick nothing.
        if (bits & (1 << i))
            chosen << all.at(i);
    }
    return chosen;
}

void ProjectingStatusBar::setHostMode(bool host)
{
    m_hostMode = host;
    m_allMute->setVisible(host);
    m_allUnMute->setVisible(host);
}

void ProjectingStatusBar::slot_setAllMikeSate(bool allMuted)
{
    // Outside host mode the call changes nothing.
    if (!m_hostMode)
        return;
    // Exactly one of the pair shows: true (everyone muted) offers unmute-all, and false offers
    // mute-all.
    m_allMute->setVisible(!allMuted);
    m_allUnMute->setVisible(allMuted);
}

void ProjectingStatusBar::setButtonText(int buttons, const QString& text)
{
    for (QAbstractButton* button : this->buttons(buttons))
        button->setText(text);
}

void ProjectingStatusBar::setButtonToolTip(int buttons, const QString& text)
{
    for (QAbstractButton* button : this->buttons(buttons))
        button->setToolTip(text);
}

void ProjectingStatusBar::setParticipantCount(int count)
{
    m_totalLabel->setText(tr("参与人（%1）").arg(count));
}

void ProjectingStatusBar::setSelfMuteState(int micState)
{
    // An out-of-range state returns before touching any button, so the buttons stay as they were.
    if (micState < 0 || micState > 2)
        return;
    // Exactly one microphone button shows: 0 shows the no-device button, 1 the unmute button and 2
    // the mute button.
    m_noAudioDevice->setVisible(micState == 0);
    m_selfUnMute->setVisible(micState == 1);
    m_selfMute->setVisible(micState == 2);
}

void ProjectingStatusBar::setSelfMuteEnabled(bool enabled)
{
    m_selfMute->setEnabled(enabled);
}

void ProjectingStatusBar::setSelfUnMuteEnabled(bool enabled)
{
    m_selfUnMute->setEnabled(enabled);
}

void ProjectingStatusBar::setAllMuteEnabled(bool enabled)
{
    m_allMute->setEnabled(enabled);
}

void ProjectingStatusBar::setAllUnMuteEnabled(bool enabled)
{
    m_allUnMute->setEnabled(enabled);
}

void ProjectingStatusBar::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    // A top-to-bottom gradient from white to a light grey-green fills the whole bar.
    QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
    gradient.setColorAt(0, QColor(255, 255, 255));
    gradient.setColorAt(1, QColor(216, 224, 224));
    painter.fillRect(rect(), gradient);
}
