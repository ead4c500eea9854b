/*
 * A fixed-height bar of three fixed-size buttons (accept, stop and reject), centred between two
 * expanding spacers. Each click is forwarded as its own signal. A flags value chooses which
 * buttons are visible, starting with accept and reject. Each style setter falls back to a built-in
 * sheet when given an empty string, and paintEvent draws a light background with a separator along
 * the top.
 */
#include "VokButtonsBar.h"

#include "VokPartVisibility.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// Each sheet selects its button by object name (#accept, #reject, #stop), so it styles only the
// button makeButton gave that name; renaming a button drops its style. The 18px radius is half the
// 36px button height, which makes the ends fully round.
const QString kAcceptStyle = QStringLiteral(
    "QPushButton#accept{ color: #ffffff; background-color: #28b4d7; font: 12px Microsoft YaHei; "
    "border-radius: 18px; }"
    "QPushButton#accept:hover{color: #ffffff;background-color: #3ec8ea;font: 12px Microsoft "
    "YaHei;border-radius: 18px;}"
    "QPushButton#accept:pressed{color: #ffffff;background-color: #21a4c5;font: 12px Microsoft "
    "YaHei;border-radius: 18px;}");
const QString kRejectStyle = QStringLiteral(
    "QPushButton#reject{ color: #ef812e; background-color:#ffffff; border: 1px solid #ef812e; "
    "font: 12px Microsoft YaHei; border-radius: 18px;}"
    "QPushButton#reject:hover{color: #fa9345; background-color:#f5f5f5; border: 1px solid  "
    "#fa9345;font: 12px Microsoft YaHei;border-radius: 18px;}"
    "QPushButton#reject:pressed{color: #e58237; background-color:#eaeaea; border: 1px solid   "
    "#e58237;font: 12px Microsoft YaHei;border-radius: 18px;}");
const QString kStopStyle = QStringLiteral(
    "QPushButton#stop{ color: #28b4d7; border: 1px solid #28b4d7; font: 12px Microsoft YaHei; "
    "border-radius: 18px;}"
    "QPushButton#stop:hover{color: #3ec8ea;border: 1px solid #3ec8ea;font: 12px Microsoft "
    "YaHei;border-radius: 18px;}"
    "QPushButton#stop:pressed{color: #21a4c5;border: 1px solid #21a4c5;font: 12px Microsoft "
    "YaHei;border-radius: 18px;}");

QString orDefault(const QString& style, const QString& fallback)
{
    // Null and empty strings both count as empty, so passing either restores the built-in sheet.
    return style.isEmpty() ? fallback : style;
}

} // namespace

VokButtonsBar::VokButtonsBar(QWidget* parent)
    : QWidget(parent)
{
    setupUi();
    // Styles and connections need the buttons, so they come after setupUi.
    setButtonAcceptStyle(QString());
    setButtonRejectStyle(QString());
    setButtonStopStyle(QString());
    // These are signal-to-signal connections; the checked argument of clicked is dropped.
    connect(m_accept, &QPushButton::clicked, this, &VokButtonsBar::signal_Accept);
    connect(m_stop, &QPushButton::clicked, this, &VokButtonsBar::signal_Stop);
    connect(m_reject, &QPushButton::clicked, this, &VokButtonsBar::signal_Reject);
    // The member is set and applied directly, because setButtonFlags returns early when the new
    // value equals the stored one.
    m_flags = AcceptButton | RejectButton;
    applyFlags();
}

QPushButton* VokButtonsBar::makeButton(const QString& objectName, const QString& text)
{
    auto* button = new QPushButton(this);
    button->setObjectName(objectName);
    // The fixed size keeps all three buttons equal, whatever their text.
    button->setFixedSize(100, 36);
    button->setText(text);
    return button;
}

void VokButtonsBar::setupUi()
{
    setObjectName(QStringLiteral("VokButtonsBar"));
    resize(714, 50);
    setFixedHeight(50);
    setWindowTitle(QStringLiteral("Form"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(20);
    layout->setContentsMargins(20, 0, 20, 0);
    m_accept = makeButton(QStringLiteral("accept"), tr("确定"));
    m_stop = makeButton(QStringLiteral("stop"), tr("结束"));
    m_reject = makeButton(QStringLiteral("reject"), tr("取消"));
    // Equal expanding spacers on both sides keep the buttons centred in the bar.
    layout->addItem(new QSpacerItem(261, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(m_accept);
    layout->addWidget(m_stop);
    layout->addWidget(m_reject);
    layout->addItem(new QSpacerItem(261, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

void VokButtonsBar::setButtonFlags(eButtonsBarFlags flags)
{
    // An equal value changes nothing.
    if (flags == m_flags)
        return;
    m_flags = flags;
    applyFlags();
}

VokButtonsBar::eButtonsBarFlags VokButtonsBar::buttonFlags() const
{
    return m_flags;
}

void VokButtonsBar::applyFlags()
{
    VokPartVisibility::setVisible(m_accept, m_flags.testFlag(AcceptButton));
    VokPartVisibility::setVisible(m_reject, m_flags.testFlag(RejectButton));
    VokPartVisibility::setVisible(m_stop, m_flags.testFlag(StopButton));
}

void VokButtonsBar::setButtonAcceptText(const QString& text)
{
    m_accept->setText(text);
}

void VokButtonsBar::setButtonRejectText(const QString& text)
{
    m_reject->setText(text);
}

void VokButtonsBar::setButtonStopText(const QString& text)
{
    m_stop->setText(text);
}

void VokButtonsBar::setButtonAcceptStyle(const QString& style)
{
    m_accept->setStyleSheet(orDefault(style, kAcceptStyle));
}

void VokButtonsBar::setButtonRejectStyle(const QString& style)
{
    m_reject->setStyleSheet(orDefault(style, kRejectStyle));
}

void VokButtonsBar::setButtonStopStyle(const QString& style)
{
    m_stop->setStyleSheet(orDefault(style, kStopStyle));
}

void VokButtonsBar::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    // The fill comes after the base paint so it covers the whole widget, and the separator is then
    // drawn over the fill along the top.
    painter.fillRect(rect(), QColor(0xf5, 0xf5, 0xf5));
    painter.setPen(QColor(0xEA, 0xEA, 0xEA));
    painter.drawLine(0, 0, width() - 1, 1);
}
