/*
 * A small frameless, always-on-top notice with a button. showTip shows it for a given number of
 * milliseconds. When the timer ends it emits signal_ScreensavewidgetHide and hides. The button
 * emits signal_checkSaveImage and hides it, and any hide stops the timer. The background picture
 * both paints the widget and, through its alpha mask, gives it its shape.
 */
#include "ScreenSaveTipWidget.h"

#include "VokLog.h"

#include <QBitmap>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

ScreenSaveTipWidget::ScreenSaveTipWidget(QWidget* parent)
    : QWidget(parent)
    , m_background(QStringLiteral(":/image/image/showtip_bg.png"))
{
    setupUi();
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Only the picture covers the desktop, also where no compositing manager runs.
    if (!m_background.isNull())
        setMask(QBitmap::fromImage(m_background.toImage().scaled(size()).createAlphaMask()));
    m_timer.setObjectName(QStringLiteral("hideTimer"));
    connect(&m_timer, &QTimer::timeout, this, &ScreenSaveTipWidget::slot_TimerShowTimeout);
    // connectSlotsByName links on_checkImagePbtn_clicked to the button through its object name
    // checkImagePbtn, so renaming either one stops the click from arriving.
    QMetaObject::connectSlotsByName(this);
}

void ScreenSaveTipWidget::setupUi()
{
    setObjectName(QStringLiteral("ScreenSaveTipWidget"));
    setWindowTitle(tr("Form"));
    setFixedSize(300, 60);

    m_warningLabel = new QLabel(tr("图片已保存"), this);
    m_warningLabel->setObjectName(QStringLiteral("warningLabel"));
    QFont font(QStringLiteral("新宋体"));
    font.setBold(false);
    font.setWeight(QFont::Normal);
    m_warningLabel->setFont(font);
    m_warningLabel->setAlignment(Qt::AlignCenter);
    m_checkImage = new QPushButton(tr("查看图片"), this);
    m_checkImage->setObjectName(QStringLiteral("checkImagePbtn"));
    m_checkImage->setFlat(true);

    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(30);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(m_warningLabel);
    row->addWidget(m_checkImage);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* column = new QVBoxLayout();
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->addItem(new QSpacerItem(20, 13, QSizePolicy::Minimum, QSizePolicy::Expanding));
    column->addLayout(row);
    column->addItem(new QSpacerItem(20, 18, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(column);
}

void ScreenSaveTipWidget::showTip(const QString& text, int msec)
{
    // Only whether text is empty is checked; the label keeps the text set in setupUi.
    if (text.isEmpty())
        return;
    // Calling again while shown restarts the countdown at msec from now.
    m_timer.start(msec);
    // Shown again, a window keeps its old place among the others where no window manager
    // brings it to the top.
    show();
    raise();
}

void ScreenSaveTipWidget::slot_TimerShowTimeout()
{
    emit signal_ScreensavewidgetHide();
    // The timer is stopped because a QTimer repeats unless it is single-shot.
    m_timer.stop();
    hide();
}

void ScreenSaveTipWidget::on_checkImagePbtn_clicked()
{
    m_timer.stop();
    Vok::logDebug(QStringLiteral("ScreenSaveTipWidget::on_checkImagePbtn_clicked"));
    emit signal_checkSaveImage();
    hide();
}

void ScreenSaveTipWidget::hideEvent(QHideEvent* event)
{
    // Any hide, including one by the owner, stops the timer, so a later timeout cannot emit the
    // hide signal for a tip already gone.
    m_timer.stop();
    QWidget::hideEvent(event);
}

void ScreenSaveTipWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), m_background);
}
