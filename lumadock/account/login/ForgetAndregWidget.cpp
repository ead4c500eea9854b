/*
 * Lays out two flat link-style buttons with a "|" label between them in a row without margins.
 * Each button's click is re-emitted as a signal of its own, so the login form only has to listen
 * to this widget.
 */
#include "ForgetAndregWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

ForgetAndregWidget::ForgetAndregWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ForgetAndregWidget"));
    auto* forget = new QPushButton(tr("忘记密码"), this);
    forget->setObjectName(QStringLiteral("BtnForget"));
    forget->setFlat(true);
    auto* line = new QLabel(QStringLiteral("|"), this);
    line->setObjectName(QStringLiteral("label"));
    auto* reg = new QPushButton(tr("注册"), this);
    reg->setObjectName(QStringLiteral("BtnReg"));
    reg->setFlat(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(forget);
    layout->addWidget(line);
    layout->addWidget(reg);
    // These explicit connections reach the slots, since nothing in this widget connects slots by
    // name.
    connect(forget, &QPushButton::clicked, this, &ForgetAndregWidget::on_BtnForget_clicked);
    connect(reg, &QPushButton::clicked, this, &ForgetAndregWidget::on_BtnReg_clicked);
}

void ForgetAndregWidget::on_BtnForget_clicked()
{
    emit signal_btnForget();
}

void ForgetAndregWidget::on_BtnReg_clicked()
{
    emit signal_btnReg();
}
