#pragma once

#include <QString>
#include <QWidget>

// A form on which a user signs in: it reports the four things the user can do on it, and
// the window that shows it acts on them.
class LoginForm : public QWidget
{
    Q_OBJECT

public:
    explicit LoginForm(QWidget* parent = nullptr);

signals:
    void signal_btnForget();
    void signal_btnLogin(QString phone, QString password);
    void signal_btnReg();
    void signal_btnGohome();
};
