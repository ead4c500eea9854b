/*
 * Builds a bottom-aligned column: a message line, then phone and password fields and a login
 * button, each fixed at 220 by 38. Clicking the button emits signal_btnLogin with the texts of
 * both fields. After construction, showLoginMsg and hideLoginMsg are the only ways the message
 * line changes.
 */
#include "LoginInputWidget.h"

#include "VokLineEditIcon.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Looks texts up under the context "login input", so translation files must list them there rather
// than under a class name.
QString translated(const char* text)
{
    return QCoreApplication::translate("login input", text);
}

VokLineEditIcon* field(QWidget* parent, const char* objectName, const char* icon)
{
    auto* edit = new VokLineEditIcon(parent);
    edit->setObjectName(QLatin1String(objectName));
    edit->setIcon(QPixmap(QLatin1String(icon)));
    edit->setFixedSize(220, 38);
    // A field with an icon has the sheet VokLineEditIcon::setIcon gives it, which wins over
    // the application's: only a sheet of the field's own can replace it.
    edit->setStyleSheet(QStringLiteral(
        "QLineEdit{border:1px solid #cfd3d7;border-radius:3px;background:white;color:gray;"
        "selection-background-color:green;font-size:14px;}"));
    return edit;
}

} // namespace

LoginInputWidget::LoginInputWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    // The leading stretch pushes every widget added below it to the bottom of the column.
    layout->addStretch(1);
    layout->setSpacing(10);
    m_loginMsg = new QLabel(translated("用户名或者密码错误"), this);
    m_loginMsg->setObjectName(QStringLiteral("loginMsg"));
    // Hidden at start, so the column holds only the fields and the button until a message arrives.
    m_loginMsg->hide();
    // Each field gets its icon first and its own sheet after it, in that order, inside field().
    m_phone = field(this, "phoneEdit", ":/image/image/login_phone_icon.png");
    m_password = field(this, "passwordEdit", ":/image/image/login_password_icon.png");
    m_password->setEchoMode(QLineEdit::Password);
    m_btnLogin = new QPushButton(translated("登陆"), this);
    m_btnLogin->setObjectName(QStringLiteral("btnLogin"));
    m_btnLogin->setFixedSize(220, 38);
    layout->addWidget(m_loginMsg);
    layout->addWidget(m_phone);
    layout->addWidget(m_password);
    layout->addWidget(m_btnLogin);
    connect(m_btnLogin, &QPushButton::clicked, this, &LoginInputWidget::slot_btn_login);
}

void LoginInputWidget::showLoginMsg(const QString& text)
{
    m_loginMsg->setText(text);
    m_loginMsg->show();
}

void LoginInputWidget::hideLoginMsg()
{
    m_loginMsg->hide();
}

void LoginInputWidget::slot_btn_login()
{
    emit signal_btnLogin(m_phone->text(), m_password->text());
}
