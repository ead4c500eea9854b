#pragma once

#include "app/DovServices.h"
#include "controller/DovOwnRequests.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class VerifyCodeCountdown;
class VokLineEditIcon;

// Step one of the password reset: the phone number, a verification code asked of the
// account service with a resend countdown, and the check of the typed code against the
// code the service returned for that phone number. A code passes the check once.
class ForgetS1 : public QWidget
{
    Q_OBJECT

public:
    ForgetS1(QWidget* parent, const DovServices& services);
    ~ForgetS1() override;

    // A number fills the phone field and enables the code button; an empty text disables it.
    void setPhoneNumber(const QString& phone);
    void clearMessage();

signals:
    void signal_GotoLogin();
    // ok: the typed code is the one the service returned for the phone number.
    void signal_VerifyCodeResult(bool ok, QString phone, QString code);

public slots:
    void on_btnGetverifyNumber_clicked();
    void on_btnGotoLogin_clicked();
    void on_btnGotoNext_clicked();
    void on_phoneNumber_textChanged();
    void slot_on_phoneNumber_foucsOut();
    void slot_on_phoneNumber_signal_focusIn();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setupUi();
    void codeReceived(const QString& code);
    void codeRefused();
    void codeNotSent(const DovRequestOutcome& outcome);
    void setFieldError(VokLineEditIcon* field, bool error);
    void setNextActive(bool active);
    void setCodeButtonActive(bool active);

    QLabel* m_labelMsg = nullptr;
    VokLineEditIcon* m_phoneNumber = nullptr;
    VokLineEditIcon* m_verifyNumber = nullptr;
    QPushButton* m_btnGetverifyNumber = nullptr;
    QPushButton* m_btnGotoNext = nullptr;
    QPushButton* m_btnGotoLogin = nullptr;
    VerifyCodeCountdown* m_countdown = nullptr;
    DovServices m_services;
    DovOwnRequests m_requests;
    // The last code the service returned and the phone number it was asked for.
    QString m_receivedCode;
    QString m_requestedPhone;
};
