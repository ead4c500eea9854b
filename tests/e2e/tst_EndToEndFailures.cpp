#include "ManagerHeld.h"
#include "ProgramUnderTest.h"
#include "ScreenClaims.h"
#include "ScreenRecording.h"
#include "ServerInput.h"
#include "StandInServices.h"

#include <QCryptographicHash>
#include <QHostInfo>
#include <QScreen>
#include <QtTest>

#include <functional>

namespace {

// The designed network-error text, as the source text or as the Chinese catalogue shows it.
bool isNetworkError(const QString& text)
{
    return text == QLatin1String("Network error")
           || text == QStringLiteral("网络连接异常，请稍后重试");
}

} // namespace

// The roads where something goes wrong, each in a program of its own: the user sees a
// message, nothing hangs, and the user can go on once the trouble is over.
class tst_EndToEndFailures : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void servicesDownAtStart();
    void wrongPassword();
    void serviceAnswers500();
    void meetingJoinRefused();
    void networkCutDuringAMeeting_data();
    void networkCutDuringAMeeting();
    void homeActionsTellWhenTheServicesAreOff();
    void settingsTellWhenTheServicesAreOff();
    void commandStartRefusedIsTold();
    void promptClosedUnderThePointerLeavesNoXError();

private:
    // Starts the program in a new profile pointing at the services' port.
    void startProgram();
    DriverClient& driver() { return m_program->driver(); }
    // The text of the tip shown now; empty while none is shown.
    QString shownTip();
    // Each of these steps is false when the program does not follow in time; the driver's
    // last error tells why, when it was an input that failed.
    // From the guest start page to the login page.
    bool openLoginPage();
    // Logs the first seeded user in from the login page with the password.
    bool sendLogin(const QString& password);
    // Asks the screen-watching window to show the screen, which asks for its password.
    bool askToWatch(const QString& screenName);
    bool answerPasswordPrompt(const QString& password);
    bool tipGone();
    // Whether the widget is shown and, within a short time, the screen shows it as it paints
    // itself: the monitor's pixels at its place, read by this test, against the widget's own
    // picture from the driver. Pixels the widget leaves translucent are not compared. A
    // failure is told in m_failure.
    bool seenOnScreen(const QString& path);
    // Whether a tip showing a text told accepts shows, and the screen showed it as it paints
    // itself in a picture of the recording, made from before what set the tip off, or in a
    // read of its place made while the program stood still: a tip shows for 3 s only, which a
    // busy machine can let pass before the screen is read.
    bool tipSeenOnScreen(ScreenRecording& recording,
                         const std::function<bool(const QString&)>& told);
    // A tip with the network-error text shows, on the screen too (tipSeenOnScreen).
    bool networkErrorTipSeen(ScreenRecording& recording);
    // From the personal home page to the settings dialog's tab of that index.
    bool openSettings(int tab, const QString& page);
    bool closeSettings();
    bool signInToPersonHome();
    // Waits until the program's own network notice, which it shows once where no public name
    // resolves, came and went.
    bool networkNoticePassed();
    // Hands "-s" to the running program and waits for the in-meeting window.
    bool commandStartOpensTheMeeting();
    bool takeServicesOffline();
    bool bringServicesOnline();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<StandInServices> m_services;
    std::unique_ptr<ProgramUnderTest> m_program;
    QString m_failure;
};

static const int kStepMs = 60000;
// A message shown by the program reaches the screen while it shows: a tip stays 3 s.
static const int kSeenMs = 3000;
// A tip that shows is found in the pictures recorded meanwhile within this, however late a
// busy machine lets the test look.
static const int kTipFoundMs = 10000;

void tst_EndToEndFailures::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_services = std::make_unique<StandInServices>(m_dir->path());
    QString error;
    QVERIFY2(m_services->start(&error), qPrintable(error));
}

void tst_EndToEndFailures::cleanup()
{
    if (QTest::currentTestFailed() && m_program)
        qInfo().noquote() << "program log:" << m_program->logTail(40);
    m_program.reset();
    m_services.reset();
    m_dir.reset();
}

void tst_EndToEndFailures::startProgram()
{
    m_program = std::make_unique<ProgramUnderTest>();
    QString error;
    QVERIFY2(m_program->prepare(m_services->port(), &error), qPrintable(error));
    QVERIFY2(m_program->start(&error), qPrintable(error));
}

QString tst_EndToEndFailures::shownTip()
{
    return driver().isShown("ShowTipWidget") ? driver().text("ShowTipWidget/label") : QString();
}

bool tst_EndToEndFailures::openLoginPage()
{
    return QTest::qWaitFor([this] { return driver().isShown("LoginMainWindow/DovHome"); }, kStepMs)
           && driver().click("LoginMainWindow/DovHome/btn_login")
           && QTest::qWaitFor([this] { return driver().isShown("LoginMainWindow/loginPage"); },
                              kStepMs);
}

bool tst_EndToEndFailures::sendLogin(const QString& password)
{
    return driver().fill("LoginMainWindow/loginPage/lineEdit_username", "13800000001")
           && driver().fill("LoginMainWindow/loginPage/lineEdit_Password", password)
           && driver().click("LoginMainWindow/loginPage/btn_login_do");
}

// A tip blocks the windows while it shows; the user waits for it to go.
bool tst_EndToEndFailures::tipGone()
{
    return QTest::qWaitFor([this] { return shownTip().isEmpty(); }, kStepMs);
}

bool tst_EndToEndFailures::askToWatch(const QString& screenName)
{
    return tipGone() && driver().fill("LookScreenWidget/LookScreen/screenName", screenName)
           && driver().fill("LookScreenWidget/LookScreen/nickName", "Carol")
           && driver().click("LookScreenWidget/LookScreen/look")
           && QTest::qWaitFor([this] { return driver().isShown("passwordPrompt"); }, kStepMs);
}

bool tst_EndToEndFailures::answerPasswordPrompt(const QString& password)
{
    return tipGone() && driver().fill("passwordPrompt/infoPanel/input", password)
           && driver().click("passwordPrompt/buttonsBar/accept");
}

bool tst_EndToEndFailures::seenOnScreen(const QString& path)
{
    if (!driver().isShown(path)) {
        m_failure = path + " is not shown";
        return false;
    }
    ScreenClaims screen(driver());
    if (screen.showsAsPainted(path, QMargins(), 0.9, kSeenMs))
        return true;
    m_failure = screen.failure();
    return false;
}

bool tst_EndToEndFailures::tipSeenOnScreen(ScreenRecording& recording,
                                           const std::function<bool(const QString&)>& told)
{
    // The tip's state as it was found showing the text, read at once while the program
    // stands still, however soon a busy machine lets the tip's three seconds pass. The text
    // is asked first: the tip that showed before, with another text, lies elsewhere.
    QJsonObject seen;
    const bool found = QTest::qWaitFor(
        [&] {
            if (!told(driver().text("ShowTipWidget/label")))
                return false;
            seen = driver().state("ShowTipWidget");
            return seen.value("shown").toBool();
        },
        kStepMs);
    if (!found) {
        m_failure = QString("no such tip showed; the tip now: \"%1\"").arg(shownTip());
        return false;
    }
    ScreenClaims screen(driver());
    // Of the pixels the tip changes on the screen, a picture read while the server or the
    // compositing manager was still putting it there may lack a few.
    if (screen.showedAsPainted("ShowTipWidget", recording, 0.8, kTipFoundMs, m_program->processId(),
                               seen))
        return true;
    m_failure = screen.failure();
    return false;
}

bool tst_EndToEndFailures::networkErrorTipSeen(ScreenRecording& recording)
{
    return tipSeenOnScreen(recording, isNetworkError);
}

bool tst_EndToEndFailures::openSettings(int tab, const QString& page)
{
    if (!driver().isShown("settingManager") && !driver().click("DovPersonHome/btn_setting"))
        return false;
    // The tabs stand in a column, 40 high each.
    return driver().clickAt("settingManager/tabBar", QPoint(80, 40 * tab + 20))
           && QTest::qWaitFor([this, page] { return driver().isShown("settingManager/" + page); },
                              kStepMs);
}

bool tst_EndToEndFailures::closeSettings()
{
    return driver().click("settingManager/topBar/toolBtnClose")
           && QTest::qWaitFor([this] { return !driver().isShown("settingManager"); }, kStepMs);
}

bool tst_EndToEndFailures::signInToPersonHome()
{
    return openLoginPage() && sendLogin("abc12345")
           && QTest::qWaitFor([this] { return driver().isShown("DovPersonHome"); }, kStepMs)
           && tipGone() && networkNoticePassed();
}

// The program watches the network by resolving a public host's name. On a machine where it
// does not resolve, the program tells so once, some 18 s after its start: the home page's
// icon greys and, while the page shows, a notice stays 3 s at the page's centre, above the
// tips that show there. The user waits for it to go before going on.
bool tst_EndToEndFailures::networkNoticePassed()
{
    if (!QHostInfo::fromName("www.example.com").addresses().isEmpty())
        return true;
    return QTest::qWaitFor(
               [this] {
                   return !driver().state("DovPersonHome/label_icon").value("enabled").toBool();
               },
               kStepMs)
           && QTest::qWaitFor([this] { return !driver().isShown("networkNotice"); }, kStepMs);
}

bool tst_EndToEndFailures::commandStartOpensTheMeeting()
{
    return tipGone() && m_program->startAgain({"-s"}) == 0
           && QTest::qWaitFor([this] { return driver().isShown("ProjectingWidget"); }, kStepMs);
}

bool tst_EndToEndFailures::takeServicesOffline()
{
    QString error;
    if (!m_services->takeOffline(&error))
        qWarning().noquote() << error;
    return error.isEmpty();
}

bool tst_EndToEndFailures::bringServicesOnline()
{
    QString error;
    if (!m_services->bringOnline(&error))
        qWarning().noquote() << error;
    return error.isEmpty();
}

void tst_EndToEndFailures::servicesDownAtStart()
{
    m_services->stop();
    ScreenRecording atStart;
    startProgram();
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("LoginMainWindow/DovHome"), kStepMs);
    // The temporary user's sign-in at start-up fails, and the start page says so.
    QVERIFY2(networkErrorTipSeen(atStart), qPrintable(m_failure));
    QVERIFY(tipGone());
    QVERIFY2(driver().click("LoginMainWindow/DovHome/btn_iTake"), qPrintable(driver().lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(shownTip(), QString("网络连接异常，请稍后重试"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("LoginMainWindow/DovHome"), kStepMs);
    QVERIFY(!driver().isShown("ProjectingWidget"));

    // The services are back: the same click starts the meeting.
    QString error;
    QVERIFY2(m_services->start(&error), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(shownTip().isEmpty(), kStepMs);
    QVERIFY2(driver().click("LoginMainWindow/DovHome/btn_iTake"), qPrintable(driver().lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("ProjectingWidget"), kStepMs);
}

void tst_EndToEndFailures::wrongPassword()
{
    startProgram();
    QVERIFY2(openLoginPage() && sendLogin("wrong999"), qPrintable(driver().lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/user/login"), QString("10004"),
                              kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("LoginMainWindow/loginPage"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(driver().text("LoginMainWindow/loginPage/label_loginmsg"),
                              QString("账号或密码错误"), kStepMs);

    QVERIFY2(sendLogin("abc12345"), qPrintable(driver().lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("DovPersonHome"), kStepMs);
}

// The account service fails the login with status 500 once: the login ends on the start
// page, which says why, and the same login goes through once the service answers again.
void tst_EndToEndFailures::serviceAnswers500()
{
    m_services->stop();
    QString error;
    QVERIFY2(m_services->start(&error, {"--fail-once", "/dov/v1/user/login"}), qPrintable(error));
    startProgram();
    QVERIFY2(openLoginPage(), qPrintable(driver().lastError()));
    // No tip from before is in the pictures that are to show the next one.
    QVERIFY(tipGone());
    ScreenRecording login;
    QVERIFY2(sendLogin("abc12345"), qPrintable(driver().lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/user/login"), QString("500"), kStepMs);
    QVERIFY2(networkErrorTipSeen(login), qPrintable(m_failure));
    QVERIFY(driver().isShown("LoginMainWindow/DovHome"));
    QVERIFY(!driver().isShown("DovPersonHome"));
    QVERIFY2(m_program->snap("login-service-error", &error), qPrintable(error));

    QVERIFY2(tipGone() && openLoginPage() && sendLogin("abc12345"),
             qPrintable(driver().lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("DovPersonHome"), kStepMs);
    QCOMPARE(m_services->lastCode("/dov/v1/user/login"), QString("200"));
}

// The screen's owner changes its password while the user is at the password prompt: a
// wrong password keeps the prompt, the meeting service refuses the password the screen
// had, and the user watches with the new one.
void tst_EndToEndFailures::meetingJoinRefused()
{
    startProgram();
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("LoginMainWindow/DovHome"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/user/tmpuser"), QString("200"),
                              kStepMs);
    QVERIFY2(driver().click("LoginMainWindow/DovHome/btn_seeOther"),
             qPrintable(driver().lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("LookScreenWidget/LookScreen"), kStepMs);
    QVERIFY2(askToWatch("BobScreen") && answerPasswordPrompt("1111"),
             qPrintable(driver().lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(shownTip(), QString("ConfPwd Error"), kStepMs);
    QVERIFY(driver().isShown("passwordPrompt"));
    QString error;
    QVERIFY2(m_program->snap("watch-wrong-password", &error), qPrintable(error));

    const QJsonObject owner = m_services->post(
        "/dov/v1/user/login",
        {{"account", "13800000002"},
         {"pwd", QCryptographicHash::hash("abc12345", QCryptographicHash::Md5).toHex()}});
    const QJsonObject changed = m_services->post(
        "/dov/v1/screen/update",
        {{"token", owner.value("token").toString()}, {"screenName", ""}, {"screenPwd", "9753"}});
    QCOMPARE(changed.value("respCode").toString(), QString("200"));

    QVERIFY2(answerPasswordPrompt("2468"), qPrintable(driver().lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/api/v1/conference/joinmeeting"),
                              QString("403"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(shownTip(), QString("服务器拒绝了请求，请稍后重试"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("LookScreenWidget/LookScreen"), kStepMs);
    QVERIFY(!driver().isShown("passwordPrompt"));
    QVERIFY(!driver().isShown("ProjectingWidget"));
    QVERIFY2(m_program->snap("watch-refused", &error), qPrintable(error));

    QVERIFY2(askToWatch("BobScreen") && answerPasswordPrompt("9753"),
             qPrintable(driver().lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("ProjectingWidget"), kStepMs);
    QCOMPARE(m_services->lastCode("/api/v1/conference/joinmeeting"), QString("200"));
}

// The host ends a meeting of the user's own screen while the services are off the network:
// the meeting ends for the user all the same, and the home window says the end could not be
// reported; back on the network the next meeting starts and ends as usual.
void tst_EndToEndFailures::networkCutDuringAMeeting_data()
{
    QTest::addColumn<bool>("registered");
    QTest::addColumn<QString>("home");
    QTest::newRow("guest") << false << "LoginMainWindow/DovHome";
    QTest::newRow("registered") << true << "DovPersonHome";
}

void tst_EndToEndFailures::networkCutDuringAMeeting()
{
    QFETCH(bool, registered);
    QFETCH(QString, home);
    startProgram();
    if (registered) {
        QVERIFY2(signInToPersonHome(), qPrintable(driver().lastError()));
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(driver().isShown(home), kStepMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/user/tmpuser"), QString("200"),
                                  kStepMs);
        QVERIFY(tipGone());
    }
    QVERIFY2(driver().click(home + "/btn_iTake"), qPrintable(driver().lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("ProjectingWidget"), kStepMs);

    QVERIFY(takeServicesOffline());
    QString error;
    // No tip from before is in the pictures that are to show the next one.
    QVERIFY(tipGone());
    ScreenRecording end;
    QVERIFY2(m_program->endMeetingAsHost(kStepMs, &error), qPrintable(error));
    QVERIFY2(networkErrorTipSeen(end), qPrintable(m_failure));
    QTRY_VERIFY_WITH_TIMEOUT(!driver().isShown("ProjectingWidget"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown(home), kStepMs);
    QCOMPARE(m_services->requests("/dov/v1/screen/end").size(), 0);

    QVERIFY(bringServicesOnline());
    QVERIFY(tipGone());
    QVERIFY2(driver().click(home + "/btn_iTake"), qPrintable(driver().lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("ProjectingWidget"), kStepMs);
    QVERIFY2(m_program->endMeetingAsHost(kStepMs, &error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/screen/end"), QString("200"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown(home), kStepMs);
    QCOMPARE(shownTip(), QString());
}

// Signed in with an account, the services off the network: projecting and watching say so
// and leave the user where they were; back on the network, both go through.
void tst_EndToEndFailures::homeActionsTellWhenTheServicesAreOff()
{
    startProgram();
    QVERIFY2(signInToPersonHome(), qPrintable(driver().lastError()));
    QVERIFY(takeServicesOffline());

    // No tip from before is in the pictures that are to show the next one.
    QVERIFY(tipGone());
    ScreenRecording start;
    QVERIFY2(driver().click("DovPersonHome/btn_iTake"), qPrintable(driver().lastError()));
    QVERIFY2(networkErrorTipSeen(start), qPrintable(m_failure));
    QCOMPARE(driver().state("DovPersonHome/stackedWidget").value("index").toInt(), 0);
    QVERIFY(driver().state("DovPersonHome/btn_iTake").value("enabled").toBool());
    QVERIFY(!driver().isShown("ProjectingWidget"));

    QVERIFY(tipGone());
    QVERIFY2(driver().click("DovPersonHome/btn_seeother"), qPrintable(driver().lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("LookScreenWidget/LookScreen"), kStepMs);
    QVERIFY2(driver().fill("LookScreenWidget/LookScreen/screenName", "BobScreen")
                 && driver().fill("LookScreenWidget/LookScreen/nickName", "Alice"),
             qPrintable(driver().lastError()));
    // No tip from before is in the pictures that are to show the next one.
    QVERIFY(tipGone());
    ScreenRecording look;
    QVERIFY2(driver().click("LookScreenWidget/LookScreen/look"), qPrintable(driver().lastError()));
    QVERIFY2(networkErrorTipSeen(look), qPrintable(m_failure));
    QVERIFY(driver().isShown("LookScreenWidget/LookScreen"));
    QVERIFY(!driver().isShown("passwordPrompt"));

    QVERIFY(bringServicesOnline());
    QVERIFY(tipGone());
    QVERIFY2(driver().click("LookScreenWidget/LookScreen/look"), qPrintable(driver().lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("passwordPrompt"), kStepMs);
    QVERIFY2(answerPasswordPrompt("2468"), qPrintable(driver().lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("ProjectingWidget"), kStepMs);
    QVERIFY2(driver().click("ProjectingWidget/ProjectingStatusBar/leave")
                 && QTest::qWaitFor(
                     [this] { return driver().isShown("ProjectingWidget/leavePrompt"); }, kStepMs)
                 && driver().click("ProjectingWidget/leavePrompt/buttonsBar/accept"),
             qPrintable(driver().lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("DovPersonHome"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/screen/end"), QString("200"), kStepMs);

    QVERIFY(tipGone());
    QVERIFY2(driver().click("DovPersonHome/btn_iTake"), qPrintable(driver().lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("ProjectingWidget"), kStepMs);
    QCOMPARE(m_services->lastCode("/dov/v1/screen/reportmeeting"), QString("200"));
}

// The feedback page and the screen settings, the services off the network: each says why
// and keeps what the user typed; back on the network, the same submit goes through.
void tst_EndToEndFailures::settingsTellWhenTheServicesAreOff()
{
    startProgram();
    QVERIFY2(signInToPersonHome(), qPrintable(driver().lastError()));
    QVERIFY(takeServicesOffline());

    QVERIFY2(openSettings(5, "DovFeedBack"), qPrintable(driver().lastError()));
    const QString text = "settingManager/DovFeedBack/textEdit_content";
    QVERIFY2(driver().fill(text, "services down test"), qPrintable(driver().lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(driver().text(text), QString("services down test"), kStepMs);
    QVERIFY2(driver().click("settingManager/DovFeedBack/pushButton_feedback"),
             qPrintable(driver().lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("feedbackMessage"), kStepMs);
    const QStringList failure = driver().text("feedbackMessage/infoPanel/info").split('\n');
    QCOMPARE(failure.size(), 2);
    QVERIFY2(isNetworkError(failure.last()), qPrintable(failure.last()));
    QVERIFY2(seenOnScreen("feedbackMessage"), qPrintable(m_failure));
    QCOMPARE(driver().text(text), QString("services down test"));
    QVERIFY2(driver().click("feedbackMessage/buttonsBar/accept"), qPrintable(driver().lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(!driver().isShown("feedbackMessage"), kStepMs);

    QVERIFY2(openSettings(3, "ScreenSetting"), qPrintable(driver().lastError()));
    const QString name = "settingManager/ScreenSetting/lineEdit_screenname";
    const QString message = "settingManager/ScreenSetting/label_msg";
    QTRY_COMPARE_WITH_TIMEOUT(driver().text(name), QString("AliceRoom"), kStepMs);
    QVERIFY2(driver().doubleClick(name) && driver().fill(name, "爱丽丝Room"),
             qPrintable(driver().lastError()));
    QVERIFY2(driver().click("settingManager/ScreenSetting/pushButton_modify"),
             qPrintable(driver().lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(isNetworkError(driver().text(message)), kStepMs);
    QVERIFY2(seenOnScreen(message), qPrintable(m_failure));
    QCOMPARE(driver().text(name), QString("爱丽丝Room"));

    QVERIFY(bringServicesOnline());
    QVERIFY2(driver().click("settingManager/ScreenSetting/pushButton_modify"),
             qPrintable(driver().lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(driver().text(message), QString("投影幕信息修改成功"), kStepMs);
    QCOMPARE(m_services->lastCode("/dov/v1/screen/update"), QString("200"));
    QVERIFY2(openSettings(5, "DovFeedBack"), qPrintable(driver().lastError()));
    QVERIFY2(driver().click("settingManager/DovFeedBack/pushButton_feedback"),
             qPrintable(driver().lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/user/feedback"), QString("200"),
                              kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(driver().text("feedbackMessage/infoPanel/info"), QString("操作成功"),
                              kStepMs);
    QCOMPARE(driver().text(text), QString());
    QVERIFY2(driver().click("feedbackMessage/buttonsBar/accept") && closeSettings(),
             qPrintable(driver().lastError()));
}

// A start asked for by a later start of the program ("-s"), refused by the meeting
// service: the start page says so; the next one opens the meeting.
void tst_EndToEndFailures::commandStartRefusedIsTold()
{
    m_services->stop();
    QString error;
    QVERIFY2(m_services->start(&error, {"--fail-once", "/api/v1/conference/startmeeting"}),
             qPrintable(error));
    startProgram();
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("LoginMainWindow/DovHome"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/user/tmpuser"), QString("200"),
                              kStepMs);
    QVERIFY(tipGone());
    ScreenRecording refused;
    QCOMPARE(m_program->startAgain({"-s"}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/api/v1/conference/startmeeting"),
                              QString("500"), kStepMs);
    QVERIFY2(tipSeenOnScreen(refused, [](const QString& text) { return !text.isEmpty(); }),
             qPrintable(m_failure));
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("LoginMainWindow/DovHome"), kStepMs);
    QVERIFY(!driver().isShown("ProjectingWidget"));

    QVERIFY(commandStartOpensTheMeeting());
}

// The prompt to project, closed again and again by a click through the X server on its
// cancel button: the pointer lies over the prompt as it hides, while the window manager
// takes the prompt's frame down. The program asks the server about no window that is gone.
void tst_EndToEndFailures::promptClosedUnderThePointerLeavesNoXError()
{
    if (ManagerHeld::manager() == 0)
        QSKIP("the desktop has no window manager to frame the prompt");
    startProgram();
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("LoginMainWindow/DovHome"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/user/tmpuser"), QString("200"),
                              kStepMs);
    QVERIFY(tipGone());
    QVERIFY2(driver().click("LoginMainWindow/DovHome/btn_iTake"), qPrintable(driver().lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("ProjectingWidget"), kStepMs);
    const QString prompt = "ProjectingWidget/projectPrompt";
    ScreenClaims screen(driver());
    const QPoint away = QGuiApplication::primaryScreen()->virtualGeometry().bottomRight();
    // A close met the frame being taken down about once in twenty-five.
    for (int close = 0; close < 60; ++close) {
        // The pointer comes from elsewhere each time, as a user's does.
        QVERIFY(ServerInput::move(away));
        QVERIFY2(driver().click("ProjectingWidget/ParticipantsListWidget/projector"),
                 qPrintable(driver().lastError()));
        QVERIFY(screen.waitExposed(prompt, kStepMs));
        QVERIFY(ServerInput::click(screen.place(prompt + "/buttonsBar/reject").center()));
        QTRY_VERIFY_WITH_TIMEOUT(!driver().isShown(prompt), kStepMs);
    }
    const QStringList errors = m_program->log().split('\n').filter("XCB error");
    QVERIFY2(errors.isEmpty(), qPrintable(errors.mid(0, 5).join('\n')));
}

QTEST_MAIN(tst_EndToEndFailures)
#include "tst_EndToEndFailures.moc"
