#pragma once

#include "app/DovServices.h"
#include "controller/DovOwnRequests.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class VokLineEditIcon;

// Step two of the password reset: the new password, sent to the account service with the
// phone number and the verification code that step one checked. Pasting into the password
// field is refused.
class ForgetS2 : public QWidget
{
    Q_OBJECT

public:
    ForgetS2(QWidget* parent, const DovServices& services);
    ~ForgetS2() override;

    void setPhoneAndCode(const QString& phone, const QString& code);
    // The phone number and the new password of the last reset, for the login that follows.
    QString phone() const;
    QString password() const;

signals:
    // ok: the service stored the new password; otherwise text is the service's reason.
    void signal_ResetPasswordResult(bool ok, QString text);
    void signal_GotoForgetStepOne();

public slots:
    void on_btnGotoLogin_clicked();
    void on_btnFinished_clicked();
    void slot_password_foucsIn();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setupUi();
    void setFieldError(bool error);
    void slot_ResetPasswordSuccess();
    void slot_ResetPasswordFailed(const QString& desc);
    void resetFailed(const QString& message);

    DovServices m_services;
    DovOwnRequests m_requests;
    QLabel* m_labelMsg = nullptr;
    VokLineEditIcon* m_newPassword = nullptr;
    QPushButton* m_btnFinished = nullptr;
    QPushButton* m_btnGotoLogin = nullptr;
    QString m_phone;
    QString m_verifyCode;
    QString m_password;
};
