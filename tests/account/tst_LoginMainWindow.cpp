/*
 * Drives the program's login window with Qt Test. One TestServices instance starts the program
 * against a scripted HTTP server. The helpers in the anonymous namespace reach the login window,
 * its page stack and its named children through the window manager. Before each test, init() puts
 * back the same state: scripted replies for the account and screen services, window types 0 to 5
 * hidden, and the login window shown on its start page at a fixed position. Tests then switch
 * pages, type and click, or emit the controller's signals directly, and compare the resulting page
 * index, title, frame size, tip bubble and login message line.
 */
#include "login/LoginMainWindow.h"

#include "LoginPagesProbe.h"
#include "TestServices.h"
#include "TestWindows.h"
#include "TypeText.h"

#include "avatar/UserHeadImage.h"
#include "entering/EnterMeetingWlg.h"

#include "app/DovSingletonManage.h"
#include "command/DovSingleApp.h"
#include "app/DovWindowsManage.h"
#include "config/UserConfig.h"
#include "home/DovHome.h"
#include "home/DovPersonHome.h"
#include "login/ForgetS1.h"
#include "login/ForgetS2.h"
#include "login/RegisterWidget.h"
#include "login/loginPage.h"

#include "VokLineEditIcon.h"
#include "VokShowTipWidget.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

using namespace ServiceAnswers;
using LoginPagesProbe::control;
using LoginPagesProbe::formItem;
using LoginPagesProbe::kPhone;
using LoginPagesProbe::passwordDigest;
using LoginPagesProbe::userPath;

namespace {

// A successful login answer: respCode 200, a token, the user's profile and their screen. init()
// serves it on the login path, and loginRoads expects its nickname as the personal home's tooltip.
const QByteArray kSignedIn =
    R"({"respCode":"200","token":"tk-login-5d4c",)"
    R"("user":{"uid":10002,"phone":"13800000001","serviceId":"svc-10002","email":"a@b.c",)"
    R"("nickName":"主人","pic":"icon_05"},)"
    R"("screen":{"shareUrl":"http://s/joinmeeting?id=20002","confId":"80000002",)"
    R"("screenName":"会议室一","screenPwd":"Sp-40729"}})";

// Every helper below reaches its windows through the manager of TestServices::program().
DovWindowsManage* windows()
{
    return TestServices::program().windows();
}

LoginMainWindow* loginWindow()
{
    // Looked up on each call rather than cached, so the helpers follow whatever window the manager
    // holds at that moment, including after windows()->init().
    return static_cast<LoginMainWindow*>(windows()->window(DovWindowsManage::eWindow_Login));
}

DovPersonHome* personHome()
{
    return static_cast<DovPersonHome*>(windows()->window(DovWindowsManage::eWindow_PersonHome));
}

QStackedWidget* stack()
{
    // The comparisons against ePage_* values treat this stack's indexes as the page enum;
    // designedFrame checks the order of its seven pages.
    return loginWindow()->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
}

int pageIndex()
{
    // Compared against LoginMainWindow::ePage_* values, for example ePage_Waiting for the waiting
    // page, which designedFrame puts at index 5.
    return stack()->currentIndex();
}

template <class Widget> Widget* child(const char* name)
{
    // Qt's recursive search returns the first match anywhere in the window, possibly on a page
    // other than the current one.
    return loginWindow()->findChild<Widget*>(QLatin1String(name));
}

// On the login page: some names occur on other pages too.
template <class Widget> Widget* loginPageChild(const char* name)
{
    // The first findChild picks the window's loginPage widget. The second searches only inside it,
    // which is how shownNow and the avatar tests read the login page's own phone field and icon.
    return loginWindow()->findChild<loginPage*>()->findChild<Widget*>(QLatin1String(name));
}

QString loginMessage()
{
    // The line where refusals and time-outs are written. reactions sets it to "-" beforehand, so a
    // "-" in its table means the line was left untouched.
    return child<QLabel>("label_loginmsg")->text();
}

QWidget* tipBubble()
{
    // The shared tip is a top-level window named ShowTipWidget. The window's own note has the same
    // object name but is a child widget, and the isWindow test keeps the two apart.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("ShowTipWidget") && widget->isWindow())
            return widget;
    }
    // Null when no tip window exists; shownTip then reports an empty string.
    return nullptr;
}

// A login's success, as the controller reports it to the windows.
DovRequestOutcome loginSucceeded()
{
    // Uses the same id scheme as reactions, 100000 plus the request type, and carries no server
    // traffic: tests emit it straight into signal_requestEnded.
    return DovRequestOutcome(DovRequest(RestfulConfig::eFunc_Dov_Login, 100002),
                             DovRequestOutcome::eResult_Succeeded);
}

QString shownTip()
{
    // Returns empty both when no bubble exists and when it is hidden, so an empty expected tip in
    // a table means nothing is showing.
    QWidget* bubble = tipBubble();
    if (!bubble || !bubble->isVisible())
        return QString();
    // The bubble's text is read from its child QLabel named "label".
    return bubble->findChild<QLabel*>(QStringLiteral("label"))->text();
}

// The window's own note, a child bubble.
QWidget* note()
{
    // Only direct children of the window count, so a ShowTipWidget nested inside a page, or the
    // top-level tip, is not taken for the note.
    for (QWidget* widget : loginWindow()->findChildren<QWidget*>(QStringLiteral("ShowTipWidget"))) {
        if (widget->parentWidget() == loginWindow())
            return widget;
    }
    return nullptr;
}

// What the window shows right after it has reacted to a page's signal.
struct Shown
{
    // Stays -1 until shownNow fills it, so a snapshot that was never taken does not match any
    // page.
    int page = -1;
    // Polled with QTRY_VERIFY in the road tests; it stays false until the connected lambda stores
    // a snapshot.
    bool noteShown = false;
    QString noteText;
    // Position in the window's coordinates, since the note is a child; the road tests compare it
    // with fixed points.
    QPoint notePos;
    // The login page's phone field, read to see whether a page has already copied its number
    // there.
    QString loginPhone;
};

// Meant to be called inside a slot connected to a page's result signal, so it records the window
// at that moment, before any later timer moves the window on to another page.
Shown shownNow()
{
    Shown shown;
    shown.page = pageIndex();
    // note() is searched again for each read. The text and position are filled only when the note
    // is visible; otherwise they stay empty and (0,0).
    shown.noteShown = note() && note()->isVisible();
    if (shown.noteShown) {
        shown.noteText = note()->findChild<QLabel*>(QStringLiteral("label"))->text();
        shown.notePos = note()->pos();
    }
    shown.loginPhone = loginPageChild<VokLineEditIcon>("lineEdit_username")->text();
    return shown;
}

// The window takes the keyboard, as when the user clicks into it. A window shown again is
// not always made the application's active window on the offscreen platform.
bool activate()
{
    // Both the widget request and the application-level setter are called. The check afterwards
    // requires the window to be the active one, not just exposed.
    loginWindow()->activateWindow();
    QApplication::setActiveWindow(loginWindow());
    // Returns false if activation does not arrive within qWaitForWindowActive's default wait.
    // Callers wrap it in QVERIFY before steps that check focus or press Return.
    return QTest::qWaitForWindowActive(loginWindow())
           && QApplication::activeWindow() == loginWindow();
}

// Brings the window to a page the way the window itself does.
void goToPage(int page)
{
    LoginMainWindow* window = loginWindow();
    switch (page) {
    case LoginMainWindow::ePage_Login:
        window->slot_goto_login();
        break;
    case LoginMainWindow::ePage_ForgetS1:
        window->slot_goto_forget();
        break;
    case LoginMainWindow::ePage_ForgetS2:
        // Step two is reached through a successful verify-code result for kPhone with code 4321,
        // the same code init() scripts for sendcode.
        window->slot_ResetPasswordVerifyCodeResult(true, kPhone, QStringLiteral("4321"));
        break;
    case LoginMainWindow::ePage_Register:
        window->slot_goto_reg();
        break;
    case LoginMainWindow::ePage_Home:
        window->gotoHome();
        break;
    case LoginMainWindow::ePage_Waiting:
        window->slot_goto_login();
        // The login page is opened first so the window is in that page's state, and then the index
        // is forced to the waiting page.
        stack()->setCurrentIndex(LoginMainWindow::ePage_Waiting);
        break;
    case LoginMainWindow::ePage_Entering:
        // DovHome's signal with true opens the entering page; enteringPage shows that false
        // returns to the start page.
        emit window->findChild<DovHome*>()->signal_gotoEnterMeetingWlg(true);
        break;
    }
    // On failure this returns only from the helper, so the calling test keeps running; the failure
    // is still recorded.
    QCOMPARE(pageIndex(), page);
}

} // namespace

// The test object. Qt Test runs initTestCase once, then init before each test function, in
// declaration order.
class tst_LoginMainWindow : public QObject
{
    Q_OBJECT

private:
    // Started once in initTestCase. init() also sets a timeout of 5000 through setTimeout before
    // every test.
    TestServices m_services{TestServices::Program, 5000};
    // Binds to the server inside m_services. It is declared after m_services, and members are
    // initialised in declaration order, so the referenced member already exists.
    TestHttpServer& m_server = m_services.server;

private slots:
    void initTestCase()
    {
        // The login window as type 0, the personal home page as type 4.
        QVERIFY(m_services.start(std::make_unique<TestWindows>(m_services, QList<int>{0, 4})));
        // Stops the run early if the manager made no login window, since every helper dereferences
        // it.
        QVERIFY(loginWindow());
    }

    void init()
    {
        // Restores the timeout a test may have changed; the replies below overwrite anything an
        // earlier test scripted.
        QVERIFY(m_services.setTimeout(5000));
        m_server.clearRequests();
        // A 300 ms delay on the login answer keeps the waiting page up for a while after the
        // request is sent.
        m_server.setDelay(userPath("login"), 300);
        m_server.setReply(userPath("login"), 200, kSignedIn);
        // Served to the user-info request that follows a successful login; loginRoads and
        // resetRoad count the success signal it leads to.
        m_server.setReply(userPath("info"), 200,
                          R"({"respCode":"200","user":{"uid":"10002","phone":"13800000001",)"
                          R"("email":"a@b.c","nickName":"主人","pic":"icon_05"}})");
        m_server.setReply(QStringLiteral("/dov/v1/screen/info"), 200,
                          R"({"respCode":"200","token":"tk-2",)"
                          R"("screen":{"screenName":"会议室一","screenPwd":"","confId":"1"}})");
        // The verify code 4321 is what registrationRoad and resetRoad type, and what goToPage
        // passes for step two.
        m_server.setReply(userPath("sendcode"), 200, R"({"respCode":"200","verifyCode":"4321"})");
        m_server.setReply(userPath("register"), 200, R"({"respCode":"200"})");
        m_server.setReply(userPath("resetpwd"), 200, R"({"respCode":"200"})");
        // Hides window types 0 to 5. window(type) is dereferenced, so each of those types must map
        // to a window.
        for (int type = 0; type <= 5; ++type)
            windows()->window(type)->hide();
        // Stops a token timer left running by an earlier successful login, so loginRoads can
        // require it to be inactive after a failure.
        personHome()->stopTokenTimer();
        // reactions disables the window during each row; re-enabling it here covers a row that
        // failed before its own re-enable.
        loginWindow()->setEnabled(true);
        // A fixed position lets pageSwitching measure the one-pixel move from a known point.
        loginWindow()->move(200, 100);
        loginWindow()->gotoHome();
        loginWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(loginWindow()));
        // Hides any tip left over from the previous test, so shownTip starts empty.
        VokShowTipWidget::hideTip();
    }

    void designedFrame()
    {
        // A separate window built from the same services, so its designed defaults are checked
        // without the state earlier tests left on the shared one. It is destroyed when the
        // function returns.
        LoginMainWindow window(nullptr, m_services.services());
        // A 592x368 window around a 580x330 center frame; pageSwitching shows the register page
        // growing the frame to 490 high.
        QCOMPARE(window.size(), QSize(592, 368));
        QCOMPARE(window.centerFrame()->size(), QSize(580, 330));
        QCOMPARE(window.windowTitle(), QStringLiteral("DovHome"));
        QCOMPARE(window.findChild<QStackedWidget*>()->currentWidget(),
                 window.findChild<DovHome*>());
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        // The stack order that the ePage_* indexes rely on: login 0, reset steps 1 and 2, register
        // 3, start page 4, waiting 5, entering 6.
        const QStringList pages{"loginPage", "ForgetS1",     "ForgetS2",    "RegisterWidget",
                                "DovHome",   "waitLogining", "enterMeeting"};
        QStackedWidget* pagesStack = window.findChild<QStackedWidget*>();
        for (int index = 0; index < pages.size(); ++index)
            QCOMPARE(pagesStack->widget(index)->objectName(), pages.at(index));
    }

    // Each move by the user (a click on the designed button, or window type 6 through the
    // window manager): the page, the window title, the frame, and whether the window moved
    // one pixel to the right.
    void pageSwitching_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("frameHeight");
        QTest::addColumn<bool>("moved");

        using W = LoginMainWindow;
        // In this table, moved is true in exactly the rows whose target is the login page: from
        // the start page, from reset step one and from registration.
        QTest::newRow("start page: log in") << int(W::ePage_Home) << "btn_login"
                                            << int(W::ePage_Login) << "loginPage" << 330 << true;
        // Registration is the one page that grows the frame, to 490; pageSwitching then also
        // checks the stack at 580x460.
        QTest::newRow("start page: register")
            << int(W::ePage_Home) << "btn_register" << int(W::ePage_Register) << "RegisterWidget"
            << 490 << false;
        QTest::newRow("login: forgotten password")
            << int(W::ePage_Login) << "btn_forget_do" << int(W::ePage_ForgetS1) << "ForgetS1" << 330
            << false;
        QTest::newRow("login: register")
            << int(W::ePage_Login) << "btn_reg_do" << int(W::ePage_Register) << "RegisterWidget"
            << 490 << false;
        QTest::newRow("login: start page") << int(W::ePage_Login) << "btn_gohome_do"
                                           << int(W::ePage_Home) << "DovHome" << 330 << false;
        QTest::newRow("reset step one: back") << int(W::ePage_ForgetS1) << "btnGotoLogin"
                                              << int(W::ePage_Login) << "loginPage" << 330 << true;
        // Step two's back button goes to step one, not to the login page, and the window does not
        // move.
        QTest::newRow("reset step two: back")
            << int(W::ePage_ForgetS2) << "btnGotoLogin" << int(W::ePage_ForgetS1) << "ForgetS1"
            << 330 << false;
        QTest::newRow("registration: back") << int(W::ePage_Register) << "btnGotoLogin"
                                            << int(W::ePage_Login) << "loginPage" << 330 << true;
        // Showing eWindow_GuestHome through the manager returns the login window and puts it on
        // the start page, whether it was on registration or on the entering page.
        QTest::newRow("registration: window type 6")
            << int(W::ePage_Register) << "type 6" << int(W::ePage_Home) << "DovHome" << 330
            << false;
        QTest::newRow("entering: window type 6") << int(W::ePage_Entering) << "type 6"
                                                 << int(W::ePage_Home) << "DovHome" << 330 << false;
    }

    void pageSwitching()
    {
        QFETCH(int, from);
        QFETCH(QString, action);
        QFETCH(int, page);
        QFETCH(QString, title);
        QFETCH(int, frameHeight);
        QFETCH(bool, moved);

        goToPage(from);
        // The position is taken after the source page is reached, so only the tested action's move
        // is measured.
        const QPoint before = loginWindow()->pos();
        if (action == QLatin1String("type 6")) {
            // showWindow must return the very window it showed, the login window.
            QCOMPARE(windows()->showWindow(DovWindowsManage::eWindow_GuestHome), loginWindow());
        } else {
            // Searched on the current page only, because names such as btnGotoLogin occur on
            // several pages.
            auto* button = stack()->currentWidget()->findChild<QPushButton*>(action);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QCOMPARE(pageIndex(), page);
        QCOMPARE(loginWindow()->windowTitle(), title);
        QCOMPARE(loginWindow()->centerFrame()->size(), QSize(580, frameHeight));
        // Only the register page has its own stack size to check.
        if (page == LoginMainWindow::ePage_Register)
            QCOMPARE(stack()->size(), QSize(580, 460));
        // The window moves by (1,0) when moved is set and otherwise stays where it was; init's
        // fixed position keeps this independent of earlier tests.
        QCOMPARE(loginWindow()->pos(), before + QPoint(moved ? 1 : 0, 0));
        QVERIFY(loginWindow()->isVisible());
    }

    void titlesUnderTheChineseCatalogue()
    {
        QTranslator translator;
        // Loaded from the resource file; a missing catalogue fails here, before any page changes.
        QVERIFY(translator.load(QStringLiteral(":/translations/lumadock_zh.qm")));
        QCoreApplication::installTranslator(&translator);
        QStringList titles;
        // Pages 0 to 4 are login, the two reset steps, register and the start page; the waiting
        // and entering pages are not covered.
        for (int page : {0, 1, 2, 3, 4}) {
            goToPage(page);
            titles << loginWindow()->windowTitle();
        }
        // Removed before the comparison, so a failing QCOMPARE cannot leave the catalogue
        // installed for later tests; the titles were already collected.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(titles, (QStringList{"登录", "忘记密码", "重置密码", "注册", "首页-未登录"}));
    }

    // The reset and registration pages start from the phone number typed on the login page.
    void pagesTakeTheTypedPhoneNumber()
    {
        // Activated first, because the last check waits for keyboard focus, which only widgets of
        // the active window receive.
        QVERIFY(activate());
        goToPage(LoginMainWindow::ePage_Login);
        auto* phone = child<VokLineEditIcon>("lineEdit_username");
        phone->clear();
        QTest::keyClicks(phone, QStringLiteral("13900000003"));
        QTest::mouseClick(child<QPushButton>("btn_forget_do"), Qt::LeftButton);
        QCOMPARE(loginWindow()
                     ->findChild<ForgetS1*>()
                     ->findChild<VokLineEditIcon*>(QStringLiteral("phoneNumber"))
                     ->text(),
                 QStringLiteral("13900000003"));
        // Back to the login page through its slot; the same field is then retyped with another
        // number for registration.
        loginWindow()->slot_goto_login();
        phone->clear();
        QTest::keyClicks(phone, QStringLiteral("13900000004"));
        QTest::mouseClick(child<QPushButton>("btn_reg_do"), Qt::LeftButton);
        auto* registerPhone =
            loginWindow()->findChild<RegisterWidget*>()->findChild<VokLineEditIcon*>(
                QStringLiteral("phoneNumber"));
        QCOMPARE(registerPhone->text(), QStringLiteral("13900000004"));
        // QTRY_ because focus moves through the event loop; the register page must focus its phone
        // field.
        QTRY_VERIFY(registerPhone->hasFocus());
    }

    // The login page typed with the keyboard, the answer from the account service: a good
    // login goes through the waiting page to the personal home; every other answer returns
    // to the login page with its message.
    // A network error or a bad answer ends the login as every failure ends it on the
    // waiting page: on the start page, with the reason in a tip. A refusal and a time-out
    // bring the login page back with the reason in its message line.
    void loginRoads_data()
    {
        // ServiceAnswer rows come from the ServiceAnswers helpers; a page of -1 marks the success
        // row.
        QTest::addColumn<ServiceAnswer>("answer");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("tip");

        const int login = LoginMainWindow::ePage_Login;
        const int home = LoginMainWindow::ePage_Home;
        QTest::newRow("logged in") << answered(kSignedIn) << -1 << ""
                                   << "";
        QTest::newRow("wrong password") << refused("10004", "密码错误") << login << "密码错误"
                                        << "";
        QTest::newRow("network error, on the start page") << httpError() << home << ""
                                                          << "Network error";
        // The time-out row's answer is late, so loginRoads leaves the scripted delay as it is
        // instead of resetting it to 300 ms.
        QTest::newRow("time-out") << tooLate() << login << "server time out"
                                  << "";
        QTest::newRow("not an object, on the start page") << notAnObject() << home << ""
                                                          << "Server Error";
    }

    void loginRoads()
    {
        QFETCH(ServiceAnswer, answer);
        QFETCH(int, page);
        QFETCH(QString, message);
        QFETCH(QString, tip);

        // Scripts the login endpoint's answer for this row. For answers that are not late, the 300
        // ms delay is set again afterwards, so the waiting page still shows before the answer
        // arrives.
        QVERIFY(m_services.script("user", "login", answer));
        if (!answer.late)
            m_server.setDelay(userPath("login"), 300);
        // The spies are created before the click so that signals emitted during the login are
        // counted.
        QSignalSpy userInfo(control(), &DovControl::signal_userInfoSuccess);
        QSignalSpy screenInfo(control(), &DovControl::signal_screenInfoSuccess);
        QVERIFY(activate());
        // btn_login is the start page's button. It opens the login page, whose fields are then
        // cleared and typed into.
        QTest::mouseClick(child<QPushButton>("btn_login"), Qt::LeftButton);
        auto* phone = child<VokLineEditIcon>("lineEdit_username");
        auto* password = child<VokLineEditIcon>("lineEdit_Password");
        phone->clear();
        password->clear();
        QTest::keyClicks(phone, kPhone);
        QTest::keyClicks(password, QStringLiteral("abc123"));
        // Return in the password field submits. The switch to the waiting page is checked right
        // away, before any answer has arrived.
        QTest::keyClick(password, Qt::Key_Return);
        QCOMPARE(pageIndex(), int(LoginMainWindow::ePage_Waiting));
        QVERIFY(m_server.waitForRequest(userPath("login")));
        // The first login request must carry the phone as account and passwordDigest of the typed
        // text as pwd, not the text itself.
        const TestHttpServer::Request request = m_server.requestsTo(userPath("login")).first();
        QCOMPARE(formItem(request, QStringLiteral("account")), kPhone);
        QCOMPARE(formItem(request, QStringLiteral("pwd")),
                 passwordDigest(QStringLiteral("abc123")));

        // init() stopped this timer, so finding it active proves this login started it.
        auto* tokenTimer = personHome()->findChild<QTimer*>(QStringLiteral("tokenTimer"));
        if (page < 0) {
            // QTRY_ because the answer arrives only after the server's delay.
            QTRY_VERIFY(!loginWindow()->isVisible());
            QVERIFY(personHome()->isVisible());
            // After a success the password field is emptied and the message line stays blank.
            QVERIFY(password->text().isEmpty());
            QCOMPARE(loginMessage(), QString());
            // The home page names the account and renews its token every half hour.
            QCOMPARE(personHome()->findChild<QLabel*>(QStringLiteral("label_nickName"))->toolTip(),
                     QStringLiteral("主人"));
            QVERIFY(tokenTimer->isActive());
            QCOMPARE(tokenTimer->interval(), 1800000);
            // The account's screen and user data are asked for.
            QTRY_COMPARE(userInfo.count(), 1);
            QTRY_COMPARE(screenInfo.count(), 1);
        } else {
            QTRY_COMPARE(pageIndex(), page);
            QCOMPARE(loginMessage(), message);
            QCOMPARE(shownTip(), tip);
            // The title follows the page the failure lands on: the login page's name, or DovHome
            // for the start page.
            QCOMPARE(loginWindow()->windowTitle(), page == LoginMainWindow::ePage_Login
                                                       ? QStringLiteral("loginPage")
                                                       : QStringLiteral("DovHome"));
            QVERIFY(loginWindow()->isVisible());
            QVERIFY(!personHome()->isVisible());
            QVERIFY(!tokenTimer->isActive());
            // A failed login must never lead to a user-info request.
            QCOMPARE(m_server.requestsTo(userPath("info")).size(), 0);
        }
    }

    // Bad input never reaches the service.
    void refusedInputSendsNothing()
    {
        goToPage(LoginMainWindow::ePage_Login);
        child<VokLineEditIcon>("lineEdit_Password")->clear();
        // A five-character password, which the window refuses without sending anything; the phone
        // field keeps whatever was left in it.
        QTest::keyClicks(child<VokLineEditIcon>("lineEdit_Password"), QStringLiteral("abc12"));
        // btn_login_do is the login page's own submit button, unlike the start page's btn_login.
        QTest::mouseClick(child<QPushButton>("btn_login_do"), Qt::LeftButton);
        QCOMPARE(pageIndex(), int(LoginMainWindow::ePage_Login));
        QCOMPARE(loginMessage(), QStringLiteral("Username or passWord is wrong!"));
        QVERIFY(m_server.requestsTo(userPath("login")).isEmpty());
    }

    // The controller's signals, emitted directly, on each page: the page that follows, the
    // tip and the login page's message line. A request's failure comes as its outcome.
    void reactions_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<int>("request"); // the request type of an outcome
        QTest::addColumn<int>("value");   // the error of a failure, the meeting error
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("message"); // "-" unchanged

        using W = LoginMainWindow;
        using R = RestfulConfig;
        // In each row: the start page, whether the window is shown, which signal to emit, the
        // request type (-1 when the signal carries none), the error value, then the expected page,
        // tip and message line.
        const int entering = W::ePage_Entering;
        const int waiting = W::ePage_Waiting;
        const int home = W::ePage_Home;
        const int login = W::ePage_Login;
        const struct
        {
            int code;
            const char* text;
        } meetingErrors[] = {{1, "onStackConnectError"},
                             {5, "Network error"},
                             {12, "Conference has not start"},
                             {9, "startMeeting Failed"},
                             {18, "startMeeting Failed"}};
        // Every meeting error listed ends the entering page on the start page with a tip; codes 9
        // and 18 share one text.
        for (const auto& row : meetingErrors)
            QTest::addRow("entering, meeting error %d", row.code)
                << entering << true << "meetingError" << -1 << row.code << home << row.text << "-";
        const struct
        {
            int type;
            int code;
            const char* text;
        } dovErrors[] = {{R::eFunc_Dov_ScreenConfId, 1, "ScrrenName is not exit"},
                         {R::eFunc_Dov_Login, 2, "Network error"},
                         {R::eFunc_Dov_TmpUser, 3, "Login tempUser Failed"},
                         {R::eFunc_Dov_ReportMeeting, 14, "Report Conference Failed"},
                         {R::eFunc_Dov_ScreenConfId, 16, "Get conferenceId by screenName Failed"},
                         {R::eFunc_Dov_Login, 4, "Server Error"}};
        // Failures of the screen, login, temporary-user and report requests end the entering page,
        // each with its own error's text.
        for (const auto& row : dovErrors)
            QTest::addRow("entering, controller error %d", row.code)
                << entering << true << "failed" << row.type << row.code << home << row.text << "-";
        // A failure of the user-info request type leaves the entering page where it is, with no
        // tip.
        QTest::newRow("entering, another request's error")
            << entering << true << "failed" << int(R::eFunc_Dov_UserInfo) << 8 << entering << ""
            << "-";

        // A start or join that waits for an answer that does not come ends too.
        // A login's time-out is written in the login page's message line as well.
        const struct
        {
            int type;
            const char* name;
            const char* message;
        } enteringRequests[] = {{0, "temporary user", "-"},
                                {2, "login", "server time out"},
                                {11, "meeting report", "-"}};
        // Types 0, 2 and 11 are the temporary-user, login and report requests named in each row;
        // only the login's time-out also writes the message line.
        for (const auto& row : enteringRequests)
            QTest::addRow("entering, %s time-out", row.name)
                << entering << true << "timeout" << row.type << 0 << home << "server time out"
                << row.message;
        // A time-out of type 8 leaves the entering page as it is and shows no tip.
        QTest::newRow("entering, token refresh time-out")
            << entering << true << "timeout" << 8 << 0 << entering << ""
            << "-";
        // A failed login ends on the start page with its reason, as every failure does while
        // the waiting page shows.
        QTest::newRow("waiting, network error")
            << waiting << true << "failed" << 2 << 2 << home << "Network error"
            << "-";
        QTest::newRow("waiting, bad login answer")
            << waiting << true << "failed" << 2 << 4 << home << "Server Error"
            << "-";
        QTest::newRow("waiting, meeting error")
            << waiting << true << "meetingError" << -1 << 5 << home << "Network error"
            << "-";
        // On the waiting page, a login time-out keeps the waiting page and writes the message line
        // without a tip; a time-out of another type changes nothing.
        QTest::newRow("waiting, another login's time-out")
            << waiting << true << "timeout" << 2 << 0 << waiting << ""
            << "server time out";
        QTest::newRow("waiting, other time-out")
            << waiting << true << "timeout" << 3 << 0 << waiting << ""
            << "-";
        // A refusal outcome takes the window from the waiting page, and also from the start page,
        // to the login page with the refusal text.
        QTest::newRow("waiting, login refused")
            << waiting << true << "loginFailed" << -1 << 0 << login << ""
            << "密码错误";
        QTest::newRow("start page, login refused")
            << home << true << "loginFailed" << -1 << 0 << login << ""
            << "密码错误";
        // A login is heard through its outcome alone; the controller's signals of a login
        // are for other listeners.
        QTest::newRow("start page, login refused signal")
            << home << true << "loginFailedSignal" << -1 << 0 << home << ""
            << "-";
        QTest::newRow("login page, login succeeded signal")
            << login << true << "loginSuccessedSignal" << -1 << 0 << login << ""
            << "-";
        // A sign-in that no page waits for (at start-up, from the command line) tells its
        // failure on the page the user is on.
        QTest::newRow("start page, login time-out")
            << home << true << "timeout" << 2 << 0 << home << "server time out"
            << "server time out";
        QTest::newRow("start page, temporary user time-out")
            << home << true << "timeout" << 0 << 0 << home << "server time out"
            << "-";
        QTest::newRow("start page, bad temporary user answer")
            << home << true << "failed" << 0 << 3 << home << "Login tempUser Failed"
            << "-";
        QTest::newRow("start page, sign-in network error")
            << home << true << "failed" << 0 << 2 << home << "Network error"
            << "-";
        // On the login page, a temporary-user failure goes into the message line instead of a tip.
        QTest::newRow("login page, bad temporary user answer")
            << login << true << "failed" << 0 << 3 << login << ""
            << "Login tempUser Failed";
        // Hidden, the window shows no tip for the same time-out that shows one when it is visible.
        QTest::newRow("start page, hidden, temporary user time-out")
            << home << false << "timeout" << 0 << 0 << home << ""
            << "-";
        // A network error of the screen request leaves the login, reset, register and start pages,
        // their tip and their message untouched.
        for (int from : {int(W::ePage_Login), int(W::ePage_ForgetS1), int(W::ePage_ForgetS2),
                         int(W::ePage_Register), home})
            QTest::addRow("page %d, error", from)
                << from << true << "failed" << int(R::eFunc_Dov_ScreenConfId) << 2 << from << ""
                << "-";
        // Hidden, the entering and waiting pages ignore failures that would end them when shown.
        QTest::newRow("entering, hidden") << entering << false << "failed"
                                          << int(R::eFunc_Dov_ScreenConfId) << 2 << entering << ""
                                          << "-";
        QTest::newRow("waiting, hidden")
            << waiting << false << "meetingError" << -1 << 1 << waiting << ""
            << "-";
    }

    void reactions()
    {
        QFETCH(int, from);
        QFETCH(bool, shown);
        QFETCH(QString, signal);
        QFETCH(int, request);
        QFETCH(int, value);
        QFETCH(int, page);
        QFETCH(QString, tip);
        QFETCH(QString, message);

        // A join target is set before each row, so the end of the test can tell whether the
        // reaction cleared it.
        DovAccountInfo account;
        account.setJoinScreenName(QStringLiteral("投影幕7"));
        account.setJoinOwnerNickName(QStringLiteral("李四"));
        control()->setAccountInfo(account);
        goToPage(from);
        // Marked "-" so that rows expecting "-" prove the line was not written.
        child<QLabel>("label_loginmsg")->setText(QStringLiteral("-"));
        loginWindow()->setVisible(shown);
        // Disabled so the check below can see that failures and meeting errors enable the window
        // again.
        loginWindow()->setEnabled(false);

        // Requests no page of the window sent.
        const DovRequest sent(RestfulConfig::eFuncType(request), 100000 + request);
        if (signal == QLatin1String("meetingError")) {
            emit control()->signal_meetingError(VokPaas::eMeetingError(value));
        } else if (signal == QLatin1String("failed")) {
            // Rows whose value equals eDovError_Network get a network-error outcome and the rest
            // an invalid one; the error code is attached to both.
            DovRequestOutcome failure(sent, value == DovControl::eDovError_Network
                                                ? DovRequestOutcome::eResult_NetworkError
                                                : DovRequestOutcome::eResult_Invalid);
            failure.setError(DovControl::eDovError(value));
            emit control()->signal_requestEnded(failure);
        } else if (signal == QLatin1String("timeout")) {
            emit control()->signal_requestEnded(
                DovRequestOutcome(sent, DovRequestOutcome::eResult_TimedOut));
        } else if (signal == QLatin1String("loginFailed")) {
            // A refusal carrying the same code and text as loginRoads' wrong-password row; the
            // message line must show that text.
            DovRequestOutcome refusal(DovRequest(RestfulConfig::eFunc_Dov_Login, 100002),
                                      DovRequestOutcome::eResult_Refused);
            refusal.setRefusal(QStringLiteral("10004"), QStringLiteral("密码错误"));
            refusal.setError(DovControl::eDovError_Login);
            emit control()->signal_requestEnded(refusal);
        } else if (signal == QLatin1String("loginFailedSignal")) {
            emit control()->signal_loginFailed(QStringLiteral("10004"), QStringLiteral("密码错误"));
        } else {
            // The one remaining signal name in the table, loginSuccessedSignal, emits the bare
            // success signal.
            emit control()->signal_loginSuccessed();
        }

        QCOMPARE(pageIndex(), page);
        QCOMPARE(shownTip(), tip);
        QCOMPARE(loginMessage(), message);
        // Only meeting errors and failed outcomes must re-enable the window; time-outs and login
        // signals are not checked.
        if (signal == QLatin1String("meetingError") || signal == QLatin1String("failed"))
            QVERIFY(loginWindow()->isEnabled());
        // Re-enabled for the next row in every case.
        loginWindow()->setEnabled(true);
        // The join target is dropped only when a start, join or login ends on the start page.
        const bool ended = from != LoginMainWindow::ePage_Home
                           && page == LoginMainWindow::ePage_Home;
        QCOMPARE(control()->accountInfo()->joinScreenName().isEmpty(), ended);
        QCOMPARE(control()->accountInfo()->joinOwnerNickName().isEmpty(), ended);
        // An ended start or join also brings the frame back to 330 pixels.
        if (ended)
            QCOMPARE(loginWindow()->centerFrame()->height(), 330);
        if (!tip.isEmpty()) {
            // A shown tip must be centred on the login window to within two pixels of Manhattan
            // distance.
            const QPoint offset = tipBubble()->geometry().center()
                                  - loginWindow()->geometry().center();
            QVERIFY(offset.manhattanLength() <= 2);
        }
    }

    // A sign-in that no page waits for, the command line's or the temporary user's at
    // start-up, that fails or gets no answer: the start page the user is on tells it.
    void signInNoPageWaitsForIsToldOnTheStartPage_data()
    {
        QTest::addColumn<QString>("signIn");
        QTest::addColumn<ServiceAnswer>("answer");
        QTest::addColumn<QString>("tip");
        // The -login rows sign in through the command line; the tmpuser rows sign in through
        // ensureLogin.
        QTest::newRow("command line login, no answer")
            << "-login" << tooLate() << "server time out";
        QTest::newRow("temporary user, no answer") << "tmpuser" << tooLate() << "server time out";
        QTest::newRow("temporary user, bad answer")
            << "tmpuser" << notAnObject() << "Login tempUser Failed";
        QTest::newRow("temporary user, network error")
            << "tmpuser" << httpError() << "Network error";
    }

    void signInNoPageWaitsForIsToldOnTheStartPage()
    {
        QFETCH(QString, signIn);
        QFETCH(ServiceAnswer, answer);
        QFETCH(QString, tip);
        const bool temporary = signIn == QLatin1String("tmpuser");
        // Scripts the endpoint the sign-in uses: tmpuser for the temporary user, login for the
        // command line.
        QVERIFY(m_services.script("user", temporary ? "tmpuser" : "login", answer));
        // The login state is reset to none and the register flag cleared, so the sign-in is
        // actually attempted as a guest.
        control()->setLoginState(DovControl::eLogin_None);
        QVERIFY(TestServices::program().config()->userConfig()->setIsRegister(false));
        if (temporary)
            QVERIFY(!control()->ensureLogin());
        else
            QVERIFY(DovSingleApp::dispatch(QStringLiteral("-login 13800000001 abc123")));
        // The 8 s waits cover the late rows. After any failure the state must return to none and
        // the tip must appear.
        QTRY_COMPARE_WITH_TIMEOUT(control()->loginState(), DovControl::eLogin_None, 8000);
        QTRY_COMPARE_WITH_TIMEOUT(shownTip(), tip, 8000);
        QCOMPARE(pageIndex(), int(LoginMainWindow::ePage_Home));
        QVERIFY(loginWindow()->isVisible());
    }

    // A start or join whose conference goes back to idle without a word ends on the start
    // page with a tip; one that the window ended on its error already is not ended twice.
    void enteringPageFollowsTheConferenceBackToIdle_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("errorFirst");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("tip");
        QTest::newRow("entering") << int(LoginMainWindow::ePage_Entering) << false
                                  << int(LoginMainWindow::ePage_Home) << "startMeeting Failed";
        QTest::newRow("entering, the error told")
            << int(LoginMainWindow::ePage_Entering) << true << int(LoginMainWindow::ePage_Home)
            << "Report Conference Failed";
        QTest::newRow("start page")
            << int(LoginMainWindow::ePage_Home) << false << int(LoginMainWindow::ePage_Home) << "";
        QTest::newRow("login page") << int(LoginMainWindow::ePage_Login) << false
                                    << int(LoginMainWindow::ePage_Login) << "";
    }

    void enteringPageFollowsTheConferenceBackToIdle()
    {
        QFETCH(int, from);
        QFETCH(bool, errorFirst);
        goToPage(from);
        // Starting then Idle, with no outcome in between, is the conference going back to idle
        // without a word.
        control()->updateConferenceState(DovControl::eConference_Starting);
        control()->updateConferenceState(DovControl::eConference_Idle);
        if (errorFirst) {
            // Emitted before control returns to the event loop, so anything the window defers from
            // the idle change runs after this error has been handled.
            DovRequestOutcome failure(DovRequest(RestfulConfig::eFunc_Dov_ReportMeeting, 100011),
                                      DovRequestOutcome::eResult_Refused);
            failure.setError(DovControl::eDovError_ReportMeeting);
            emit control()->signal_requestEnded(failure);
        }
        QFETCH(int, page);
        QFETCH(QString, tip);
        QTRY_COMPARE(pageIndex(), page);
        QTRY_COMPARE(shownTip(), tip);
        // One more pass of the event loop, then the tip is checked again, so a late second ending
        // would show up as a changed tip.
        QTest::qWait(0);
        QCOMPARE(shownTip(), tip);
    }

    // The meeting the user left could not be reported as ended: the start page tells.
    void meetingEndFailureIsToldOnTheStartPage_data()
    {
        QTest::addColumn<ServiceAnswer>("answer");
        QTest::addColumn<QString>("tip");
        QTest::newRow("network error") << httpError() << "Network error";
        // A refusal of the end report is told as Server Error, whatever its code.
        QTest::newRow("refused") << refused(QStringLiteral("30005"), QStringLiteral("x"))
                                 << "Server Error";
        QTest::newRow("time-out") << tooLate() << "server time out";
    }

    void meetingEndFailureIsToldOnTheStartPage()
    {
        QFETCH(ServiceAnswer, answer);
        QFETCH(QString, tip);
        QVERIFY(m_services.script("screen", "end", answer));
        // The Ending state and a report id give reportConferenceEnd a meeting to report.
        control()->updateConferenceState(DovControl::eConference_Ending);
        control()->accountInfo()->setScreenReportId(QStringLiteral("R1"));
        QSignalSpy ended(control(), &DovControl::signal_endConferenceSuccesed);
        control()->reportConferenceEnd();
        QTRY_COMPARE_WITH_TIMEOUT(shownTip(), tip, 8000);
        // The end signal is still emitted exactly once after a failed report, and the conference
        // must be back to idle.
        QCOMPARE(ended.count(), 1);
        QCOMPARE(pageIndex(), int(LoginMainWindow::ePage_Home));
        QCOMPARE(control()->conferenceState(), DovControl::eConference_Idle);
    }

    // A start asked for on the command line waits on the entering page, whose failure
    // brings the start page back with a tip.
    void commandStartWaitsOnTheEnteringPage()
    {
        // A guest: the start signs in as the temporary user, which fails.
        QVERIFY(TestServices::program().config()->userConfig()->setIsRegister(false));
        // A 500 with an empty body makes the temporary-user sign-in fail, and Network error is the
        // tip expected below.
        m_server.setReply(userPath("tmpuser"), 500, QByteArray());
        control()->setLoginState(DovControl::eLogin_None);
        // With the login window shown, -s switches it to the entering page at once, before the
        // sign-in ends.
        QVERIFY(DovSingleApp::dispatch(QStringLiteral("-s")));
        QCOMPARE(pageIndex(), int(LoginMainWindow::ePage_Entering));
        QTRY_COMPARE_WITH_TIMEOUT(shownTip(), QStringLiteral("Network error"), 8000);
        QCOMPARE(pageIndex(), int(LoginMainWindow::ePage_Home));
        QCOMPARE(control()->conferenceState(), DovControl::eConference_Idle);
        // Not while the personal home page is the window the user is on.
        VokShowTipWidget::hideTip();
        // With the personal home shown and the login window hidden, the same command leaves the
        // login window on its start page; the conference still returns to idle.
        loginWindow()->hide();
        personHome()->show();
        QVERIFY(DovSingleApp::dispatch(QStringLiteral("-s")));
        QCOMPARE(pageIndex(), int(LoginMainWindow::ePage_Home));
        QTRY_COMPARE_WITH_TIMEOUT(control()->conferenceState(), DovControl::eConference_Idle, 8000);
        personHome()->hide();
        // At start-up no window is shown yet: the login window, shown next, waits on its
        // entering page, and its failure is told there.
        VokShowTipWidget::hideTip();
        // With both windows hidden, the command puts the hidden login window on its entering page,
        // and the failure is told once the window is shown.
        QVERIFY(DovSingleApp::dispatch(QStringLiteral("-s")));
        QCOMPARE(pageIndex(), int(LoginMainWindow::ePage_Entering));
        loginWindow()->show();
        QTRY_COMPARE_WITH_TIMEOUT(pageIndex(), int(LoginMainWindow::ePage_Home), 8000);
        QCOMPARE(shownTip(), QStringLiteral("Network error"));
    }

    // At the first login the home page is shown for the first time: the nickname it names
    // the account with is cut to the width the page has once shown, not to the width its
    // label had before.
    void firstLoginNamesTheAccountToTheShownWidth()
    {
        // The windows as at start-up: the home page made before the login window, never shown.
        windows()->init();
        loginWindow()->show();
        DovAccountInfo account;
        // A nickname long enough for the label to elide it.
        account.setNickName(QStringLiteral("一个很长很长很长很长很长很长很长的昵称"));
        account.setPic(QStringLiteral("icon_07"));
        control()->setAccountInfo(account);
        QSignalSpy userInfo(control(), &DovControl::signal_userInfoSuccess);
        QSignalSpy screenInfo(control(), &DovControl::signal_screenInfoSuccess);
        // A login success outcome emitted directly, with no server login, is enough to show the
        // personal home.
        emit control()->signal_requestEnded(loginSucceeded());
        QVERIFY(personHome()->isVisible());
        auto* nickName = personHome()->findChild<QLabel*>(QStringLiteral("label_nickName"));
        QCOMPARE(nickName->toolTip(), account.nickName());
        // The text must equal elidedText at the label's width as read after the page is shown,
        // while the tooltip keeps the full name.
        QCOMPARE(nickName->text(), nickName->fontMetrics().elidedText(
                                       account.nickName(), Qt::ElideRight, nickName->width()));
        QVERIFY(personHome()->findChild<QTimer*>(QStringLiteral("tokenTimer"))->isActive());
        QTRY_COMPARE(userInfo.count(), 1);
        QTRY_COMPARE(screenInfo.count(), 1);
    }

    // A login success outcome that arrives while the login window is hidden shows no personal home
    // and sends no user-info request.
    void loginAnswerWhileHiddenDoesNothing()
    {
        loginWindow()->hide();
        emit control()->signal_requestEnded(loginSucceeded());
        QVERIFY(!windows()->window(DovWindowsManage::eWindow_PersonHome)->isVisible());
        QVERIFY(m_server.requestsTo(userPath("info")).isEmpty());
    }

    // The entering page names the own screen when starting and the linked screen when
    // joining by a link; a link while the window is hidden changes nothing.
    void enteringPage()
    {
        DovAccountInfo account;
        account.setScreenName(QStringLiteral("我的投影幕"));
        account.setMeetingNickName(QStringLiteral("张三"));
        account.setJoinScreenName(QStringLiteral("别人的投影幕"));
        account.setJoinOwnerNickName(QStringLiteral("李四"));
        control()->setAccountInfo(account);
        auto* home = loginWindow()->findChild<DovHome*>();
        auto* entering = loginWindow()->findChild<EnterMeetingWlg*>();
        auto value = [entering](const char* name) {
            return entering->findChild<QLabel*>(QLatin1String(name))->text();
        };

        // true opens the entering page with the account's own screen name and meeting nickname.
        emit home->signal_gotoEnterMeetingWlg(true);
        QCOMPARE(pageIndex(), int(LoginMainWindow::ePage_Entering));
        QCOMPARE(value("screenName_label"), QStringLiteral("我的投影幕"));
        QCOMPARE(value("ScreenOwner_label"), QStringLiteral("张三"));
        emit home->signal_gotoEnterMeetingWlg(false);
        QCOMPARE(pageIndex(), int(LoginMainWindow::ePage_Home));

        loginWindow()->hide();
        // The link signal is ignored while the window is hidden; the start page stays.
        emit TestServices::program().windows()->signal_linkJoinMeeting();
        QCOMPARE(pageIndex(), int(LoginMainWindow::ePage_Home));
        loginWindow()->show();
        // Once the window is shown, the same signal opens the entering page with the join target's
        // screen and owner.
        emit TestServices::program().windows()->signal_linkJoinMeeting();
        QCOMPARE(pageIndex(), int(LoginMainWindow::ePage_Entering));
        QCOMPARE(value("screenName_label"), QStringLiteral("别人的投影幕"));
        QCOMPARE(value("ScreenOwner_label"), QStringLiteral("李四"));
    }

    // From the start page's register link to the note, and one second later the login page
    // with the new phone number and the avatar chosen during registration; no login is made.
    void registrationRoad()
    {
        QVERIFY(activate());
        QTest::mouseClick(child<QPushButton>("btn_register"), Qt::LeftButton);
        auto* page = loginWindow()->findChild<RegisterWidget*>();
        auto field = [page](const char* name) {
            return page->findChild<VokLineEditIcon*>(QLatin1String(name));
        };
        // Counts the verify-code success; the test waits for it before typing the code.
        QSignalSpy codes(control(), &DovControl::signal_getVerifyCodesuccess);
        field("phoneNumber")->clear();
        QTest::keyClicks(field("phoneNumber"), QStringLiteral("13900000005"));
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("btnGetVerifyCode")),
                          Qt::LeftButton);
        QTRY_COMPARE(codes.count(), 1);
        QTest::keyClicks(field("verifyCode"), QStringLiteral("4321"));
        typeText(field("nickName"), QStringLiteral("新人"));
        QTest::keyClicks(field("password"), QStringLiteral("abc123"));
        Shown registered;
        // The snapshot is taken in the slot of the register page's success signal. It catches the
        // note and the phone already copied to the login page, before the window moves on.
        connect(page, &RegisterWidget::signal_UserRegSuccess, this,
                [&registered] { registered = shownNow(); });
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("btnRegFinished")),
                          Qt::LeftButton);

        QTRY_VERIFY(registered.noteShown);
        QCOMPARE(registered.noteText, QStringLiteral("register success"));
        // (140,152) in window coordinates, two pixels below resetRoad's note at (140,150).
        QCOMPARE(registered.notePos, QPoint(140, 152));
        QCOMPARE(registered.page, int(LoginMainWindow::ePage_Register));
        QCOMPARE(registered.loginPhone, QStringLiteral("13900000005"));
        // The window goes on to the login page by itself and hides the note.
        QTRY_COMPARE(pageIndex(), int(LoginMainWindow::ePage_Login));
        QVERIFY(!note()->isVisible());
        QCOMPARE(loginWindow()->centerFrame()->height(), 330);
        QCOMPARE(loginWindow()->windowTitle(), QStringLiteral("loginPage"));
        // The login page's avatar is the one chosen during registration, drawn by userHeadImage
        // with the same second argument, 2, that avatarOnShowing uses.
        QCOMPARE(loginPageChild<QLabel>("label_icon")->pixmap(Qt::ReturnByValue).toImage(),
                 userHeadImage(page->avatarName(), 2).toImage());
        QVERIFY(m_server.requestsTo(userPath("login")).isEmpty());
    }

    // Forgotten password: the code, the new password, the note, and the login with the new
    // password through the waiting page to the personal home.
    void resetRoad()
    {
        QSignalSpy userInfo(control(), &DovControl::signal_userInfoSuccess);
        QSignalSpy screenInfo(control(), &DovControl::signal_screenInfoSuccess);
        QVERIFY(activate());
        goToPage(LoginMainWindow::ePage_Login);
        child<VokLineEditIcon>("lineEdit_username")->clear();
        QTest::keyClicks(child<VokLineEditIcon>("lineEdit_username"), kPhone);
        QTest::mouseClick(child<QPushButton>("btn_forget_do"), Qt::LeftButton);
        // Step one's widget, kept to find its code button and code field.
        QWidget* first = stack()->currentWidget();
        QTest::mouseClick(first->findChild<QPushButton*>(QStringLiteral("btnGetverifyNumber")),
                          Qt::LeftButton);
        auto* code = first->findChild<VokLineEditIcon*>(QStringLiteral("verifyNumber"));
        // The code field gains focus once the code request succeeds; typing waits for it.
        QTRY_VERIFY(code->hasFocus());
        QTest::keyClicks(code, QStringLiteral("4321"));
        // Return in the code field moves to step two.
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(pageIndex(), int(LoginMainWindow::ePage_ForgetS2));
        QCOMPARE(loginWindow()->windowTitle(), QStringLiteral("ForgetS2"));

        auto* password = stack()->currentWidget()->findChild<VokLineEditIcon*>(
            QStringLiteral("newPassword"));
        QTest::keyClicks(password, QStringLiteral("fresh123"));
        Shown reset;
        connect(loginWindow()->findChild<ForgetS2*>(), &ForgetS2::signal_ResetPasswordResult, this,
                [&reset] { reset = shownNow(); });
        QTest::keyClick(password, Qt::Key_Return);
        QTRY_VERIFY(reset.noteShown);
        QCOMPARE(reset.page, int(LoginMainWindow::ePage_Waiting));
        QCOMPARE(reset.noteText, QStringLiteral("reset password success,starting login"));
        QCOMPARE(reset.notePos, QPoint(140, 150));
        // The login sent right after the reset carries the digest of the new password.
        QVERIFY(m_server.waitForRequest(userPath("login")));
        const TestHttpServer::Request login = m_server.requestsTo(userPath("login")).first();
        QCOMPARE(formItem(login, QStringLiteral("account")), kPhone);
        QCOMPARE(formItem(login, QStringLiteral("pwd")),
                 passwordDigest(QStringLiteral("fresh123")));
        QTRY_VERIFY(!loginWindow()->isVisible());
        QVERIFY(windows()->window(DovWindowsManage::eWindow_PersonHome)->isVisible());
        QTRY_COMPARE(userInfo.count(), 1);
        QTRY_COMPARE(screenInfo.count(), 1);
    }

    // The avatar of the last user, or "icon_05" when none is saved, each time the window
    // is shown.
    void avatarOnShowing_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("shown");
        QTest::newRow("saved") << "icon_09"
                               << "icon_09";
        QTest::newRow("none saved") << ""
                                    << "icon_05";
    }

    void avatarOnShowing()
    {
        QFETCH(QString, saved);
        QFETCH(QString, shown);
        // An empty saved value falls back to icon_05.
        QVERIFY(
            TestServices::program().config()->userConfig()->setValue(UserConfig::eKey_Pic, saved));
        // Hidden and shown again, since the avatar is read each time the window is shown.
        loginWindow()->hide();
        loginWindow()->show();
        QCOMPARE(loginPageChild<QLabel>("label_icon")->pixmap(Qt::ReturnByValue).toImage(),
                 userHeadImage(shown, 2).toImage());
    }

    // The close button asks the application to quit, which ends the running event loop
    // with code 0.
    void titleBarCloseEndsTheProgram()
    {
        auto* close = loginWindow()->findChild<QToolButton*>(QStringLiteral("toolBtnClose"));
        QVERIFY(close && close->isVisible());
        QEventLoop loop;
        // Posted with a zero timer so the click runs inside loop.exec(); the quit it triggers then
        // ends this loop with code 0.
        QTimer::singleShot(0, close, [close] { QTest::mouseClick(close, Qt::LeftButton); });
        // If no quit arrives within 10 s, the guard exits the loop with 1, so the comparison fails
        // instead of hanging.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
        guard.start(10000);
        QCOMPARE(loop.exec(), 0);
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs the slots; the moc include
// supplies the Q_OBJECT code for a class declared in a .cpp file.
QTEST_MAIN(tst_LoginMainWindow)
#include "tst_LoginMainWindow.moc"
