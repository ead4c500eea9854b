#pragma once

#include <QWidget>

// The links of the older login form: forgotten password and registration.
class ForgetAndregWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ForgetAndregWidget(QWidget* parent = nullptr);

signals:
    void signal_btnForget();
    void signal_btnReg();

public slots:
    void on_BtnForget_clicked();
    void on_BtnReg_clicked();
};
