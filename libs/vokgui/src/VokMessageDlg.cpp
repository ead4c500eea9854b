/*
 * A frameless, fixed-size prompt dialog with a top bar holding a title and a close button, a
 * centred prompt label with a default message, a confirm button, and a cancel button hidden at
 * first. Confirm emits sig_confirmPressed and then closes. The buttons and the top bar's close all
 * go through slot_closeDlg, which emits sig_closeDlg and schedules the dialog's deletion, so an
 * instance is not to be used after those close it.
 */
#include "VokMessageDlg.h"

#include "VokPopTopBarWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VokMessageDlg::VokMessageDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("VokMessageDlg"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFixedSize(500, 210);
    setStyleSheet(QStringLiteral("border:1px #dcdcdc solid;border-color: rgb(189, 189, 189);"));

    m_topBar = new VokPopTopBarWidget(this);
    m_topBar->setTitleText(QString());
    m_promptLabel = new QLabel(this);
    m_promptLabel->setObjectName(QStringLiteral("m_promptLabel"));
    m_promptLabel->setStyleSheet(
        QStringLiteral("QLabel#m_promptLabel{font-size: 14px ;color:#3e4866;}"));
    m_promptLabel->setMaximumSize(500, 80);
    m_promptLabel->setAlignment(Qt::AlignCenter);
    m_promptLabel->setText(tr("服务器地址,管理员账号或密码输入有误，请重试"));
    m_confirmBtn = makeButton(QStringLiteral("m_confirmBtn"), tr("确定"));
    m_cancelBtn = makeButton(QStringLiteral("m_cancelBtn"), tr("取消"));
    // Stays hidden until setBtnNum is called with a count other than 1.
    m_cancelBtn->hide();

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addStretch();
    buttons->addWidget(m_confirmBtn);
    buttons->addSpacing(20);
    buttons->addWidget(m_cancelBtn);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_topBar);
    layout->addStretch();
    layout->addWidget(m_promptLabel);
    layout->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();

    connect(m_topBar, &VokPopTopBarWidget::signal_close, this, &VokMessageDlg::slot_closeDlg);
    // Connected before the closing slot, so the confirm signal is emitted while the dialog is
    // still open.
    connect(m_confirmBtn, &QPushButton::clicked, this, &VokMessageDlg::sig_confirmPressed);
    connect(m_confirmBtn, &QPushButton::clicked, this, &VokMessageDlg::slot_closeDlg);
    connect(m_cancelBtn, &QPushButton::clicked, this, &VokMessageDlg::slot_closeDlg);
}

QPushButton* VokMessageDlg::makeButton(const QString& objectName, const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setFixedSize(70, 52);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton#%1{border: 2px solid rgb(150,162,188); border-radius: 15px;  "
                       "background: rgb(150,162,188);font-size: 20px ;color:rgb(255,255,255);}")
            .arg(objectName));
    return button;
}

void VokMessageDlg::setTitleText(const QString& text)
{
    m_topBar->setTitleText(text);
}

void VokMessageDlg::setPromptText(const QString& text)
{
    // An empty text keeps the label's current message rather than clearing it.
    if (!text.isEmpty())
        m_promptLabel->setText(text);
}

void VokMessageDlg::setBtnNum(int count)
{
    m_cancelBtn->setVisible(count != 1);
}

void VokMessageDlg::slot_closeDlg()
{
    emit sig_closeDlg();
    // Deletion is deferred to the event loop, so close() and whatever handled sig_closeDlg still
    // run on a live object.
    deleteLater();
    close();
}
