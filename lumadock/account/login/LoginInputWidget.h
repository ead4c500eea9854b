#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class VokLineEditIcon;

// The input column of the older login form: a hidden message line, phone and password
// fields and the login button, which reports both texts as typed, without any check.
class LoginInputWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LoginInputWidget(QWidget* parent = nullptr);

    // Shows the message line with the text.
    void showLoginMsg(const QString& text);
    void hideLoginMsg();

signals:
    void signal_btnLogin(QString phone, QString password);

public slots:
    void slot_btn_login();

private:
    QLabel* m_loginMsg = nullptr;
    VokLineEditIcon* m_phone = nullptr;
    VokLineEditIcon* m_password = nullptr;
    QPushButton* m_btnLogin = nullptr;
};
