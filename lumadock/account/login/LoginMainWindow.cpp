/*
 * Hosts the sign-in flow in one bordered window: a top bar over a stack of seven pages, starting
 * on the home page. Page signals drive the navigation. Forgetting leads to step one, a verified
 * code to step two, and a stored password straight into a login. A registration leads to a tip
 * and, one second later, to the login page. A login shows the waiting page. The control's
 * end-of-request signal then sends a success to the personal home window and sorts timeouts and
 * failures by request type and by the page on view. failureArrived is the shared way back from the
 * waiting and entering pages to the home page.
 */
#include "LoginMainWindow.h"

#include "ForgetS1.h"
#include "ForgetS2.h"
#include "RegisterWidget.h"
#include "loginPage.h"

#include "entering/EnterMeetingWlg.h"
#include "entering/EnteringPageWatch.h"
#include "prompt/DovErrorText.h"
#include "titlebar/DovTopBarWidget.h"

#include "app/DovWindowsManage.h"
#include "command/DovCmdManager.h"
#include "config/ConfigManage.h"
#include "config/UserConfig.h"
#include "home/DovHome.h"
#include "home/waitLoginingWlg.h"

#include "VokLog.h"
#include "VokShowTipWidget.h"

#include <QCoreApplication>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const char* const kSuccessIcon = ":/image/image/forget_ok_icon.png";

// Both the TmpUser and the Login request count as a sign-in; requestTimedOut and requestFailed use
// this to decide which endings to report.
bool isSignIn(RestfulConfig::eFuncType type)
{
    return type == RestfulConfig::eFunc_Dov_TmpUser || type == RestfulConfig::eFunc_Dov_Login;
}

} // namespace

LoginMainWindow::LoginMainWindow(QWidget* parent, const DovServices& services)
    : VokShadowBorderWidget(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("LoginMainWindow"));
    setCenterFrameFixSize(580, 330);
    auto* layout = new QVBoxLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCenterLayout(layout);
    // The parts are made in the frame that lays them out: moved there later, every part
    // that has a style sheet of its own would take its style again.
    m_stack = new QStackedWidget(centerFrame());
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_topBar = new DovTopBarWidget(centerFrame(), 0, 0);
    m_topBar->setFixedWidth(580);
    m_topBar->addBuddyWidget(this, false);

    m_loginPage = new loginPage(m_stack, m_services);
    m_forgetS1 = new ForgetS1(m_stack, m_services);
    m_forgetS2 = new ForgetS2(m_stack, m_services);
    m_register = new RegisterWidget(m_stack, m_services);
    m_home = new DovHome(m_stack, m_services);
    m_waiting = new waitLoginingWlg(m_stack);
    m_entering = new EnterMeetingWlg(m_stack);
    for (QWidget* page : {static_cast<QWidget*>(m_loginPage), static_cast<QWidget*>(m_forgetS1),
                          static_cast<QWidget*>(m_forgetS2), static_cast<QWidget*>(m_register),
                          static_cast<QWidget*>(m_home), static_cast<QWidget*>(m_waiting),
                          static_cast<QWidget*>(m_entering)})
        m_stack->addWidget(page);
    // The home page shows first, at the 580 by 330 frame set above.
    m_stack->setCurrentWidget(m_home);
    layout->addWidget(m_topBar);
    layout->addWidget(m_stack);
    setWindowTitle(tr("DovHome"));

    m_tip = new VokShowTipWidget(this);
    m_tip->hide();
    // Filled now, and again on each show, from the saved user's picture.
    refreshAvatar();

    // Closing from the top bar ends the whole application, not just this window.
    connect(m_topBar, &DovTopBarWidget::signal_close, qApp, &QCoreApplication::quit);
    connect(m_services.windows(), &DovWindowsManage::signal_linkJoinMeeting, this,
            &LoginMainWindow::slot_linkJoinMeeting);
    connect(m_loginPage, &loginPage::signal_btnForget, this, &LoginMainWindow::slot_goto_forget);
    connect(m_loginPage, &loginPage::signal_btnReg, this, &LoginMainWindow::slot_goto_reg);
    connect(m_loginPage, &loginPage::signal_btnLogin, this, &LoginMainWindow::slot_btn_login);
    connect(m_loginPage, &loginPage::signal_btnGohome, this, &LoginMainWindow::slot_goHome);
    connect(m_forgetS1, &ForgetS1::signal_GotoLogin, this, &LoginMainWindow::slot_goto_login);
    connect(m_forgetS2, &ForgetS2::signal_GotoForgetStepOne, this,
            &LoginMainWindow::slot_goto_forget);
    connect(m_forgetS2, &ForgetS2::signal_ResetPasswordResult, this,
            &LoginMainWindow::slot_ResetPasswordResult);
    connect(m_forgetS1, &ForgetS1::signal_VerifyCodeResult, this,
            &LoginMainWindow::slot_ResetPasswordVerifyCodeResult);
    connect(m_register, &RegisterWidget::signal_GotoLogin, this,
            &LoginMainWindow::slot_goToDovLoginPage);
    connect(m_register, &RegisterWidget::signal_UserRegSuccess, this,
            &LoginMainWindow::slot_UserRegSuccess);
    connect(m_register, &RegisterWidget::signal_UserRegFailed, this,
            &LoginMainWindow::slot_UserRegFailed);
    connect(&m_regTimer, &QTimer::timeout, this, &LoginMainWindow::slot_TimerUserRegSuccess);
    connect(m_home, &DovHome::signal_gotoLogin, this, &LoginMainWindow::slot_goto_login);
    connect(m_home, &DovHome::signal_gotoRegister, this, &LoginMainWindow::slot_goto_reg);
    connect(m_home, &DovHome::signal_gotoEnterMeetingWlg, this,
            &LoginMainWindow::slot_gotoEnterMeetingWlg);
    DovControl* control = m_services.control();
    connect(control, &DovControl::signal_requestEnded, this, &LoginMainWindow::requestEnded);
    connect(control, &DovControl::signal_meetingError, this,
            &LoginMainWindow::slot_onConferenceError);
    // A start or join that is reported as not opened ends like any other failure: back to the home
    // page with the start-failed text.
    connect(new EnteringPageWatch(m_entering, this, control),
            &EnteringPageWatch::signal_meetingNotOpened, this,
            [this] { failureArrived(DovErrorText::startFailed()); });
    // The commands service may be absent; then this connection is skipped.
    if (DovCmdManager* commands = m_services.commands())
        connect(commands, &DovCmdManager::signal_enteringMeeting, this,
                &LoginMainWindow::commandEnteringMeeting);
    connect(m_services.windows(), &DovWindowsManage::signal_loginPageRequested, this,
            &LoginMainWindow::slot_goToDovLoginPage);
}

void LoginMainWindow::showPage(QWidget* page, const char* title)
{
    // Titles pass through tr, so each page title is looked up by the plain name the caller gives.
    m_stack->setCurrentWidget(page);
    setWindowTitle(tr(title));
}

void LoginMainWindow::refreshAvatar()
{
    QString pic = m_services.config()->userConfig()->pic();
    // With no saved picture, the login page gets the name icon_05.
    if (pic.isEmpty())
        pic = QStringLiteral("icon_05");
    m_loginPage->setAvatar(pic);
}

void LoginMainWindow::showEvent(QShowEvent* event)
{
    refreshAvatar();
    VokShadowBorderWidget::showEvent(event);
}

void LoginMainWindow::gotoHome()
{
    slot_goHome();
}

// The frame goes back to the size of the start page, whichever page was shown before.
void LoginMainWindow::slot_goHome()
{
    showPage(m_home, "DovHome");
    setCenterFrameFixSize(580, 330);
}

void LoginMainWindow::slot_goto_login()
{
    showPage(m_loginPage, "loginPage");
    // The saved phone number is reloaded each time the login page is shown this way.
    m_loginPage->loadSavedPhoneNumber();
    setCenterFrameFixSize(580, 330);
    m_loginPage->clearMessage();
    move(x() + 1, y());
}

void LoginMainWindow::slot_goToDovLoginPage()
{
    slot_goto_login();
}

void LoginMainWindow::slot_goto_forget()
{
    showPage(m_forgetS1, "ForgetS1");
    // A phone number typed on the login page carries over to step one.
    m_forgetS1->setPhoneNumber(m_loginPage->phoneNumber());
    m_forgetS1->clearMessage();
}

void LoginMainWindow::slot_goto_reg()
{
    showPage(m_register, "RegisterWidget");
    m_register->updateUI();
    // The register page needs a taller frame; going home or to the login page sets the height back
    // to 330.
    setCenterFrameFixSize(580, 490);
    m_stack->resize(580, 460);
    m_register->setPhoneNumber(m_loginPage->phoneNumber());
    m_register->setPhoneFoucs();
}

void LoginMainWindow::slot_ResetPasswordVerifyCodeResult(bool ok, const QString& phone,
                                                         const QString& code)
{
    // Only a passed check moves on, handing step two the phone number and code it must send with
    // the new password.
    if (!ok)
        return;
    m_forgetS2->setPhoneAndCode(phone, code);
    showPage(m_forgetS2, "ForgetS2");
}

// The note over the window after a registration or a reset; ms 0 keeps it until it is
// hidden.
void LoginMainWindow::showSuccessTip(const QString& text, int y, int ms)
{
    m_tip->setIcon(QPixmap(QLatin1String(kSuccessIcon)));
    m_tip->move(140, y);
    // Registration passes 0 here and its one-second timer hides the tip; the reset passes 3000 ms.
    if (ms > 0)
        m_tip->setTextInfo(text, ms);
    else
        m_tip->setTextInfo(text);
}

// The login with the new password runs like one from the login page, so that its failure
// brings the login page back with the reason.
void LoginMainWindow::slot_ResetPasswordResult(bool ok, const QString& text)
{
    Q_UNUSED(text);
    if (!ok)
        return;
    showSuccessTip(tr("reset password success,starting login"), 150, 3000);
    // phone() and password() still hold the values that were sent, because ForgetS2 clears only
    // its code and its field on success.
    startLogin(m_forgetS2->phone(), m_forgetS2->password());
}

void LoginMainWindow::slot_UserRegSuccess(const QString& phone)
{
    showSuccessTip(tr("register success"), 152, 0);
    m_loginPage->setPhoneNumber(phone);
    // The timer's slot stops the timer on its first timeout, so it fires once, 1000 ms later.
    m_regTimer.start(1000);
}

void LoginMainWindow::slot_TimerUserRegSuccess()
{
    m_regTimer.stop();
    m_tip->hide();
    showPage(m_loginPage, "loginPage");
    setCenterFrameFixSize(580, 330);
    m_loginPage->clearMessage();
    // The new account's avatar comes from the registration page, not from the saved config.
    m_loginPage->setAvatar(m_register->avatarName());
}

void LoginMainWindow::slot_UserRegFailed(const QString& text)
{
    m_register->setMessage(text);
}

void LoginMainWindow::slot_close_app()
{
    Vok::logDebug(QStringLiteral("slot_close_app"));
    QCoreApplication::quit();
}

void LoginMainWindow::slot_mini_app()
{
    showMinimized();
}

void LoginMainWindow::startLogin(const QString& phone, const QString& password)
{
    m_stack->setCurrentWidget(m_waiting);
    // The handle is kept so requestEnded can tell this window's own login from any other when one
    // times out.
    m_login = m_services.control()->login(phone, password);
}

void LoginMainWindow::slot_btn_login(const QString& phone, const QString& password)
{
    startLogin(phone, password);
}

void LoginMainWindow::slot_testlogin(const QString& phone, const QString& password,
                                     const QString& unused)
{
    Q_UNUSED(unused);
    // Not stored in m_login, so a timeout of this login never takes the waiting page back to the
    // login form.
    m_services.control()->login(phone, password);
}

void LoginMainWindow::slot_testloginFailed()
{
    show();
}

// A logged-in user goes on to the personal home page, which shows the account and keeps
// its token fresh from now on.
void LoginMainWindow::slot_loginSuccessed()
{
    // While the window is hidden, a successful login changes nothing here.
    if (!isVisible())
        return;
    DovWindowsManage* windows = m_services.windows();
    // The login window is hidden and its page cleared before the screen and user info are asked
    // for. The personal home window then shows and asks for an account refresh and a token
    // renewal.
    windows->hideWindow(DovWindowsManage::eWindow_Login);
    m_loginPage->clearAfterLogin();
    DovControl* control = m_services.control();
    control->screenInfo();
    control->userInfo();
    windows->showWindow(DovWindowsManage::eWindow_PersonHome);
    windows->requestAccountRefresh();
    windows->requestTokenRenewal();
}

void LoginMainWindow::backToLoginForm(const QString& message)
{
    showPage(m_loginPage, "loginPage");
    setCenterFrameFixSize(580, 330);
    m_loginPage->setMessage(message);
}

void LoginMainWindow::slot_loginFailed(const QString& code, const QString& desc)
{
    Q_UNUSED(code);
    backToLoginForm(desc);
}

void LoginMainWindow::slot_OnDovTimeout(RestfulConfig::eFuncType type)
{
    // Called for every timeout, but only a Login request puts the timeout text on the login page,
    // whichever page is showing.
    if (type == RestfulConfig::eFunc_Dov_Login)
        m_loginPage->setMessage(DovErrorText::timedOut());
}

void LoginMainWindow::requestEnded(const DovRequestOutcome& outcome)
{
    if (outcome.succeeded()) {
        // Any successful Login request moves on, whoever sent it; every other success ends here
        // without action.
        if (outcome.request().type() == RestfulConfig::eFunc_Dov_Login)
            slot_loginSuccessed();
        return;
    }
    if (outcome.timedOut())
        requestTimedOut(outcome, outcome.isOf(m_login));
    else
        requestFailed(outcome);
}

// A start or join that waits for an answer that does not come ends on the start page; the
// window's own login that gets none ends on the login page.
void LoginMainWindow::requestTimedOut(const DovRequestOutcome& outcome, bool ownLogin)
{
    const RestfulConfig::eFuncType type = outcome.request().type();
    const QString text = DovErrorText::timedOut();
    slot_OnDovTimeout(type);
    const QWidget* page = m_stack->currentWidget();
    // The checks run in order and the first match wins. Example: when the window's own login times
    // out while the waiting page shows, the login page returns with the text. A Login sent
    // elsewhere that times out on the waiting page gets only the login-page message from
    // slot_OnDovTimeout.
    if (page == m_entering && EnteringPageWatch::isEnteringRequest(type))
        failureArrived(text);
    else if (type == RestfulConfig::eFunc_Dov_ScreenEnd)
        meetingEndFailed(text);
    else if (page == m_waiting && ownLogin)
        backToLoginForm(text);
    else if (page != m_waiting && page != m_entering && isSignIn(type))
        signInFailed(text);
}

// Any error gives the window back to the user; the others' requests tell their own.
void LoginMainWindow::requestFailed(const DovRequestOutcome& outcome)
{
    // The window is re-enabled before any check, even for requests it then ignores.
    setEnabled(true);
    const RestfulConfig::eFuncType type = outcome.request().type();
    if (type == RestfulConfig::eFunc_Dov_ScreenEnd) {
        meetingEndFailed(DovErrorText::ofFailedRequest(outcome));
        return;
    }
    // Types that EnteringPageWatch does not count as meeting requests stop here; ScreenEnd has
    // already been handled above.
    if (!EnteringPageWatch::isMeetingRequest(type))
        return;
    // A refused login, whoever sent it, tells the service's reason on the login page.
    if (type == RestfulConfig::eFunc_Dov_Login
        && outcome.result() == DovRequestOutcome::eResult_Refused) {
        slot_loginFailed(outcome.respCode(), outcome.codeDesc());
        return;
    }
    const QWidget* page = m_stack->currentWidget();
    // On these two pages the error goes through failureArrived, which brings back the home page.
    if (page == m_entering || page == m_waiting) {
        slot_onDovError(outcome.error());
        return;
    }
    if (isSignIn(type))
        signInFailed(DovErrorText::ofFailedRequest(outcome));
}

void LoginMainWindow::signInFailed(const QString& text)
{
    if (!isVisible())
        return;
    // The reason goes into the login page's message line when that page shows, otherwise into a
    // 3-second tip at the window's centre.
    if (m_stack->currentWidget() == m_loginPage)
        m_loginPage->setMessage(text);
    else
        showTip(text);
}

void LoginMainWindow::showTip(const QString& text)
{
    // The tip is centred on the window's current geometry for 3000 ms, with an empty string and an
    // empty pixmap.
    VokShowTipWidget::showTip(text, geometry().center(), 3000, QString(), QPixmap());
}

void LoginMainWindow::meetingEndFailed(const QString& text)
{
    // A hidden window drops the failed meeting-end text.
    if (isVisible())
        showTip(text);
}

// While the waiting page shows, the error ends the login; while the entering page shows,
// the start or join: the start page comes back with a tip. Elsewhere it changes nothing but
// the window's enabled state.
void LoginMainWindow::failureArrived(const QString& text)
{
    setEnabled(true);
    if (!isVisible())
        return;
    if (m_stack->currentWidget() != m_waiting && m_stack->currentWidget() != m_entering)
        return;
    showPage(m_home, "DovHome");
    setCenterFrameFixSize(580, 330);
    DovControl* control = m_services.control();
    // The account is copied, its join screen name and join owner nickname are emptied, and the
    // copy is set back on the control.
    DovAccountInfo account = *control->accountInfo();
    account.setJoinScreenName(QString());
    account.setJoinOwnerNickName(QString());
    control->setAccountInfo(account);
    showTip(text);
}

void LoginMainWindow::slot_onConferenceError(VokPaas::eMeetingError error)
{
    failureArrived(DovErrorText::ofStartError(error));
}

void LoginMainWindow::slot_onDovError(DovControl::eDovError error)
{
    failureArrived(DovErrorText::ofDovError(error));
}

void LoginMainWindow::slot_gotoEnterMeetingWlg(bool entering)
{
    // Leaving the entering state returns to the home page without resetting the frame size.
    if (!entering) {
        showPage(m_home, "DovHome");
        return;
    }
    const DovAccountInfo* account = m_services.control()->accountInfo();
    m_entering->setInfo(account->screenName(), account->meetingNickName());
    m_stack->setCurrentWidget(m_entering);
}

void LoginMainWindow::commandEnteringMeeting(bool ownScreen)
{
    // If either the personal home window or the look-screen window is visible, this window does
    // not switch to the entering page.
    for (int type : {DovWindowsManage::eWindow_PersonHome, DovWindowsManage::eWindow_LookScreen}) {
        const QWidget* home = m_services.windows()->window(type);
        if (home && home->isVisible())
            return;
    }
    const DovAccountInfo* account = m_services.control()->accountInfo();
    // An own screen shows the account's screen name and meeting nickname; a join shows the name of
    // the screen joined and the nickname of its owner.
    if (ownScreen)
        m_entering->setInfo(account->screenName(), account->meetingNickName());
    else
        m_entering->setInfo(account->joinScreenName(), account->joinOwnerNickName());
    m_stack->setCurrentWidget(m_entering);
}

void LoginMainWindow::slot_linkJoinMeeting()
{
    // A hidden window ignores the link and leaves the entering page unshown.
    if (!isVisible())
        return;
    const DovAccountInfo* account = m_services.control()->accountInfo();
    m_entering->setInfo(account->joinScreenName(), account->joinOwnerNickName());
    m_stack->setCurrentWidget(m_entering);
}
