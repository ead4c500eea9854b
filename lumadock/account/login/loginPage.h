#pragma once

#include "LoginForm.h"

#include "app/DovServices.h"
#include "net/DovNetTest.h"

#include <QString>

class QLabel;
class QPushButton;
class VokLineEditIcon;

// The login form of the login window: phone number and password, checked on the page
// before signal_btnLogin carries them to the window, one message line for input, network
// and server state, the last user's avatar, and links to password reset, registration and
// the guest start page.
class loginPage : public LoginForm
{
    Q_OBJECT

public:
    loginPage(QWidget* parent, const DovServices& services);
    ~loginPage() override;

    void setPhoneNumber(const QString& phone);
    // The saved account's phone number.
    void loadSavedPhoneNumber();
    // Trimmed.
    QString phoneNumber() const;
    void setMessage(const QString& text);
    void clearMessage();
    // Empties the message line and the password field.
    void clearAfterLogin();
    // An avatar key "icon_01" to "icon_25", or a picture name ending in "jpg" in the
    // avatar picture folder.
    void setAvatar(const QString& name);

public slots:
    void on_btn_gohome_do_clicked();
    void on_btn_login_do_clicked();
    void on_btn_forget_do_clicked();
    void on_btn_reg_do_clicked();
    void on_lineEdit_username_textChanged();
    void on_lineEdit_Password_textChanged();
    void slot_username_foucsOut();
    void slot_password_foucsOut();
    void slot_username_foucsIn();
    void slot_password_foucsIn();
    // A report of the network test: only the account service's host being out of reach
    // stops the login button.
    void slot_test(bool failed, DovNetTest::eNETERROR kind);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setupUi();
    // An edit in error is named "highLightInput", which the application style sheet draws
    // with an orange border; its normal look names it by its own name.
    void setInputError(VokLineEditIcon* edit);
    void setInputNormal(VokLineEditIcon* edit);

    DovServices m_services;
    QLabel* m_labelIcon = nullptr;
    QLabel* m_labelLoginmsg = nullptr;
    VokLineEditIcon* m_username = nullptr;
    VokLineEditIcon* m_password = nullptr;
    QPushButton* m_btnLogin = nullptr;
    QPushButton* m_btnGohome = nullptr;
    QPushButton* m_btnForget = nullptr;
    QPushButton* m_btnReg = nullptr;
    // False while the last report of the network test says the account service's host
    // cannot be reached.
    bool m_serverReachable = true;
};
