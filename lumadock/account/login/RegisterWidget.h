#pragma once

#include "app/DovServices.h"
#include "controller/DovOwnRequests.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class VerifyCodeCountdown;
class VokLineEditIcon;

// The registration page: phone number, a verification code asked of the account service
// with a resend countdown, nick name, password and an optional e-mail address, the
// agreement to the terms, and the avatar the new account gets.
class RegisterWidget : public QWidget
{
    Q_OBJECT

public:
    RegisterWidget(QWidget* parent, const DovServices& services);
    ~RegisterWidget() override;

    void setPhoneNumber(const QString& phone);
    void setMessage(const QString& text);
    // "icon_01" to "icon_24", chosen by updateUI.
    QString avatarName() const;

signals:
    void signal_GotoLogin();
    void signal_UserRegSuccess(QString phone);
    void signal_UserRegFailed(QString text);

public slots:
    void slot_phoneNumber_focusOut();
    void slot_phoneNumber_focusIn();
    void on_checkBox_toggled(bool checked);
    void setFinishedBtnNormalState();
    void setFinishedBtnDisableState();
    // A new avatar, numbered by the second of the current time.
    void updateUI();
    void setPhoneFoucs();
    void on_btnAgreeMeant_clicked();
    void on_pushButton_clicked();
    void on_btnGotoLogin_clicked();
    void on_btnGetVerifyCode_clicked();
    void on_btnRegFinished_clicked();
    void slot_Password_foucsOut();

private:
    void setupUi();
    VokLineEditIcon* addField(const char* objectName, const QString& placeholder, const char* icon);
    void setFieldError(VokLineEditIcon* field, bool error);
    void openPrivacyPolicy();
    bool phoneIsValid() const;

    void codeReceived(const QString& code);
    void codeRefused(const QString& respCode, const QString& desc);
    void codeNotSent(const DovRequestOutcome& outcome);
    void countdownFinished();
    void slot_RegistUserSuccess();
    void slot_RegistUserFailed(const QString& respCode, const QString& desc);
    void registrationFailed(const QString& message);

    DovServices m_services;
    DovOwnRequests m_requests;
    QLabel* m_labelIcon = nullptr;
    QLabel* m_labelMsg = nullptr;
    QPushButton* m_btnGotoLogin = nullptr;
    VokLineEditIcon* m_phoneNumber = nullptr;
    VokLineEditIcon* m_verifyCode = nullptr;
    VokLineEditIcon* m_nickName = nullptr;
    VokLineEditIcon* m_password = nullptr;
    VokLineEditIcon* m_email = nullptr;
    QPushButton* m_btnGetVerifyCode = nullptr;
    QCheckBox* m_checkBox = nullptr;
    QPushButton* m_btnAgreeMeant = nullptr;
    QPushButton* m_privacyButton = nullptr;
    QPushButton* m_btnRegFinished = nullptr;
    VerifyCodeCountdown* m_countdown = nullptr;
    QString m_receivedCode;
    QString m_registeredPhone;
    QString m_avatarName;
};
