#pragma once

#include "LoginForm.h"

class ForgetAndregWidget;
class IconWidget;
class LoginInputWidget;

// An older form of the login page, built from an icon, the input column and the links. It
// reports the same four actions as the login page, without its checks or network state.
class LoginWidget : public LoginForm
{
    Q_OBJECT

public:
    explicit LoginWidget(QWidget* parent = nullptr);

    // Shows the input column's message line with the text.
    void showLoginMsg(const QString& text);
    void hideLoginMsg();

public slots:
    void slot_btnGohome();

private:
    IconWidget* m_icon = nullptr;
    LoginInputWidget* m_input = nullptr;
    ForgetAndregWidget* m_links = nullptr;
};
