#pragma once

#include "app/DovServices.h"
#include "config/RestfulConfig.h"
#include "controller/DovControl.h"

#include "VokShadowBorderWidget.h"

#include <QTimer>

class DovHome;
class DovTopBarWidget;
class EnterMeetingWlg;
class ForgetS1;
class ForgetS2;
class QStackedWidget;
class RegisterWidget;
class VokShowTipWidget;
class loginPage;
class waitLoginingWlg;

// The window a user sees before a meeting or the personal home page (window type 0): a
// frameless window with a title bar over a stack of seven pages, the login page, the two
// password-reset steps, the registration page, the guest start page, the waiting page and
// the entering page. It moves between them on the pages' signals and the controller's
// answers, sends the login and hands a logged-in user over to the personal home page.
class LoginMainWindow : public VokShadowBorderWidget
{
    Q_OBJECT

public:
    // Page indices of the stack.
    enum ePage {
        ePage_Login = 0,
        ePage_ForgetS1 = 1,
        ePage_ForgetS2 = 2,
        ePage_Register = 3,
        ePage_Home = 4,
        ePage_Waiting = 5,
        ePage_Entering = 6,
    };

    LoginMainWindow(QWidget* parent, const DovServices& services);

    // The guest start page; window type 6 is this window switched to it.
    void gotoHome();

public slots:
    void slot_goto_forget();
    void slot_goto_login();
    void slot_ResetPasswordVerifyCodeResult(bool ok, const QString& phone, const QString& code);
    void slot_ResetPasswordResult(bool ok, const QString& text);
    void slot_UserRegSuccess(const QString& phone);
    void slot_TimerUserRegSuccess();
    void slot_UserRegFailed(const QString& text);
    void slot_goto_reg();
    void slot_close_app();
    void slot_mini_app();
    void slot_btn_login(const QString& phone, const QString& password);
    void slot_testlogin(const QString& phone, const QString& password, const QString& unused);
    void slot_testloginFailed();
    void slot_loginSuccessed();
    // The failure of a request a start or join waits for, or of this window's login.
    void slot_onDovError(DovControl::eDovError error);
    void slot_goToDovLoginPage();
    void slot_loginFailed(const QString& code, const QString& desc);
    // A login that got no answer: the login page says so.
    void slot_OnDovTimeout(RestfulConfig::eFuncType type);
    void slot_goHome();
    void slot_gotoEnterMeetingWlg(bool entering);
    void slot_linkJoinMeeting();
    void slot_onConferenceError(VokPaas::eMeetingError error);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPage(QWidget* page, const char* title);
    void refreshAvatar();
    // Shows the waiting page while the login runs.
    void startLogin(const QString& phone, const QString& password);
    // A login that ended without success: the login page with the message.
    void backToLoginForm(const QString& message);
    // The one place the window hears the account service: a login's success or refusal,
    // whoever sent it, the failures of its own login, of the requests a start or join waits
    // for, of the meeting's end report and of a sign-in no page waits for.
    void requestEnded(const DovRequestOutcome& outcome);
    void requestTimedOut(const DovRequestOutcome& outcome, bool ownLogin);
    void requestFailed(const DovRequestOutcome& outcome);
    // A sign-in that no page of this window waits for (at start-up, from the command line,
    // after a logout) failed: the page the user is on tells it.
    void signInFailed(const QString& text);
    // An error of the controller or the meeting, with the text the user is shown: it ends
    // the login on the waiting page and the start or join on the entering page.
    void failureArrived(const QString& text);
    // The meeting the user just left could not be reported as ended: the user, home again,
    // is told.
    void meetingEndFailed(const QString& text);
    void showTip(const QString& text);
    // A start or join that a command asked for: unless another home window is the one the
    // user is on, this window waits for it on the entering page, also before it is first
    // shown at start-up.
    void commandEnteringMeeting(bool ownScreen);
    void showSuccessTip(const QString& text, int y, int ms);

    DovServices m_services;
    DovTopBarWidget* m_topBar = nullptr;
    QStackedWidget* m_stack = nullptr;
    loginPage* m_loginPage = nullptr;
    ForgetS1* m_forgetS1 = nullptr;
    ForgetS2* m_forgetS2 = nullptr;
    RegisterWidget* m_register = nullptr;
    DovHome* m_home = nullptr;
    waitLoginingWlg* m_waiting = nullptr;
    EnterMeetingWlg* m_entering = nullptr;
    VokShowTipWidget* m_tip = nullptr;
    QTimer m_regTimer{this};
    // The last login sent from the login page (or after a reset).
    DovRequest m_login;
};
