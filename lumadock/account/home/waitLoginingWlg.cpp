/*
 * Builds a frameless 400×300 waiting page with a centred animation above a "conneting..." label.
 */
#include "waitLoginingWlg.h"

#include "entering/WaitingAnimation.h"

#include <QLabel>
#include <QVBoxLayout>

waitLoginingWlg::waitLoginingWlg(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("waitLogining"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    resize(400, 300);
    auto* layout = new QVBoxLayout(this);
    // Equal stretches above and below keep the animation and label centred vertically at any
    // height.
    layout->addStretch(1);
    layout->addWidget(newWaitingAnimationLabel(this));
    auto* text = new QLabel(tr("conneting..."), this);
    text->setObjectName(QStringLiteral("conneting_label"));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    layout->addStretch(1);
}
