#include "ProgramUnderTest.h"
#include "StandInServices.h"

#include <QCryptographicHash>
#include <QtTest>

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
    void networkCutDuringAMeeting();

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

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<StandInServices> m_services;
    std::unique_ptr<ProgramUnderTest> m_program;
};

static const int kStepMs = 60000;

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
        qInfo().noquote() << "program log:" << m_program->log().right(3000);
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

void tst_EndToEndFailures::servicesDownAtStart()
{
    m_services->stop();
    startProgram();
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("LoginMainWindow/DovHome"), kStepMs);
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
                              QString("wrong account or password"), kStepMs);

    QVERIFY2(sendLogin("abc12345"), qPrintable(driver().lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("DovPersonHome"), kStepMs);
}

// The account service fails the login with status 500 once: the login page says so, and
// the same login goes through once the service answers again.
void tst_EndToEndFailures::serviceAnswers500()
{
    m_services->stop();
    QString error;
    QVERIFY2(m_services->start(&error, {"--fail-once", "/dov/v1/user/login"}), qPrintable(error));
    startProgram();
    QVERIFY2(openLoginPage() && sendLogin("abc12345"), qPrintable(driver().lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/user/login"), QString("500"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("LoginMainWindow/loginPage"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(driver().text("LoginMainWindow/loginPage/label_loginmsg"),
                              QString("网络连接异常，请稍后重试"), kStepMs);
    QVERIFY(!driver().isShown("DovPersonHome"));
    QVERIFY2(m_program->snap("login-service-error", &error), qPrintable(error));

    QVERIFY2(sendLogin("abc12345"), qPrintable(driver().lastError()));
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
    QTRY_COMPARE_WITH_TIMEOUT(shownTip(), QString("ServerReplyInvalid"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("LookScreenWidget/LookScreen"), kStepMs);
    QVERIFY(!driver().isShown("passwordPrompt"));
    QVERIFY(!driver().isShown("ProjectingWidget"));
    QVERIFY2(m_program->snap("watch-refused", &error), qPrintable(error));

    QVERIFY2(askToWatch("BobScreen") && answerPasswordPrompt("9753"),
             qPrintable(driver().lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("ProjectingWidget"), kStepMs);
    QCOMPARE(m_services->lastCode("/api/v1/conference/joinmeeting"), QString("200"));
}

void tst_EndToEndFailures::networkCutDuringAMeeting()
{
    startProgram();
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("LoginMainWindow/DovHome"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/user/tmpuser"), QString("200"),
                              kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(shownTip().isEmpty(), kStepMs);
    QVERIFY2(driver().click("LoginMainWindow/DovHome/btn_iTake"), qPrintable(driver().lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("ProjectingWidget"), kStepMs);

    m_services->stop();
    QString error;
    QVERIFY2(m_program->endMeetingAsHost(kStepMs, &error), qPrintable(error));
    // The end cannot be reported; the meeting ends for the user all the same.
    QTRY_VERIFY_WITH_TIMEOUT(!driver().isShown("ProjectingWidget"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("LoginMainWindow/DovHome"), kStepMs);
    QCOMPARE(m_services->requests("/dov/v1/screen/end").size(), 0);
}

QTEST_GUILESS_MAIN(tst_EndToEndFailures)
#include "tst_EndToEndFailures.moc"
