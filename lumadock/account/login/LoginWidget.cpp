/*
 * Lays out a fixed 580 by 340 page by absolute positions: the icon on the left, the input column
 * on the right, the links and a home button along the bottom. It re-emits the children's actions
 * as the page's own signals, so a listener connects only to the page.
 */
#include "LoginWidget.h"

#include "ForgetAndregWidget.h"
#include "IconWidget.h"
#include "LoginInputWidget.h"

#include <QPushButton>

LoginWidget::LoginWidget(QWidget* parent)
    : LoginForm(parent)
    , m_icon(new IconWidget(this))
    , m_input(new LoginInputWidget(this))
    , m_links(new ForgetAndregWidget(this))
{
    resize(580, 340);
    m_icon->setFixedSize(110, 110);
    m_icon->move(54, 127);
    m_input->setFixedSize(240, 240);
    m_input->move(280, 10);
    m_links->move(425, 316);
    auto* home = new QPushButton(this);
    home->setObjectName(QStringLiteral("btnGoHome"));
    home->setGeometry(10, 316, 18, 18);

    // Signal-to-signal connections: a click in a child reaches the page's listeners with no slot
    // in between.
    connect(m_links, &ForgetAndregWidget::signal_btnForget, this, &LoginWidget::signal_btnForget);
    connect(m_links, &ForgetAndregWidget::signal_btnReg, this, &LoginWidget::signal_btnReg);
    connect(m_input, &LoginInputWidget::signal_btnLogin, this, &LoginWidget::signal_btnLogin);
    connect(home, &QPushButton::clicked, this, &LoginWidget::slot_btnGohome);
}

void LoginWidget::showLoginMsg(const QString& text)
{
    m_input->showLoginMsg(text);
}

void LoginWidget::hideLoginMsg()
{
    m_input->hideLoginMsg();
}

void LoginWidget::slot_btnGohome()
{
    emit signal_btnGohome();
}
