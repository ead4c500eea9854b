/*
 * A 42-pixel frameless title bar with a centred title and a small flat close button whose click is
 * re-emitted as signal_close. Its background is a resource image stretched over the whole bar on
 * every paint. The style setters fall back to built-in sheets when given an empty string.
 */
#include "VokPopTopBarWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

VokPopTopBarWidget::VokPopTopBarWidget(QWidget* parent)
    : QWidget(parent)
    , m_background(QStringLiteral(":/image/poptopbar/poptop_back.png"))
{
    setObjectName(QStringLiteral("popTopBarWidget"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFixedHeight(42);
    auto* layout = new QHBoxLayout(this);
    // Only a 10-pixel right margin, so the fixed-size close button sits near the right edge and
    // the title takes the remaining width.
    layout->setContentsMargins(0, 0, 10, 0);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_closeBtn = new QPushButton(this);
    m_closeBtn->setObjectName(QStringLiteral("closeBtn"));
    m_closeBtn->setFlat(true);
    m_closeBtn->setFixedSize(12, 13);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_closeBtn);
    setTitleStyleSheet(QString());
    setCloseBtnStyleSheet(QString());
    connect(m_closeBtn, &QPushButton::clicked, this, &VokPopTopBarWidget::signal_close);
}

void VokPopTopBarWidget::setTitleText(const QString& text)
{
    m_titleLabel->setText(text);
}

void VokPopTopBarWidget::setTitleStyleSheet(const QString& style)
{
    m_titleLabel->setStyleSheet(
        style.isEmpty()
            ? QStringLiteral("QLabel#titleLabel{font-size: 18px; color: rgb(140, 151, 180);}")
            : style);
}

void VokPopTopBarWidget::setCloseBtnStyleSheet(const QString& style)
{
    m_closeBtn->setStyleSheet(
        style.isEmpty() ? QStringLiteral(
            "QPushButton#closeBtn{border-image: url(:/image/poptopbar/poptop_close.png);}"
            "QPushButton#closeBtn:pressed{border-image: url(:/image/poptopbar/poptop_close.png);}")
                        : style);
}

void VokPopTopBarWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // A missing image leaves only the default widget painting.
    if (m_background.isNull())
        return;
    QPainter painter(this);
    painter.save();
    // Scaled on every paint with aspect ignored, so a bar 500 wide stretches the image to 500 by
    // 42.
    painter.drawPixmap(
        0, 0, m_background.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    painter.restore();
}
