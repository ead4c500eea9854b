#include "ProgramUnderTest.h"
#include "StandInServices.h"

#include <QtTest>

// The road a user takes through the whole program, one step after the other in one
// running program: each step works the windows through the test driver and checks what
// the user sees and what the services recorded.
class tst_EndToEndRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void temporaryUserStartsAMeeting();
    void peersPictureShowsInTheMeetingWindow();
    void hostEndsTheMeeting();
    void registeredUserLogsIn();
    void joinsAScreenByNameWithItsPassword();
    void leavesTheMeeting();
    void joinsByLinkThroughASecondStart();
    void endsTheMeetingAndLogsOut();
    void closingTheLoginWindowQuits();

private:
    // A picture of every shown window for the gallery, named after the step.
    void snap(const QString& step);

    QTemporaryDir m_dir;
    std::unique_ptr<StandInServices> m_services;
    ProgramUnderTest m_program;
};

// Long enough for a step of the program under the sanitizers on a busy machine.
static const int kStepMs = 60000;

void tst_EndToEndRoad::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_services = std::make_unique<StandInServices>(m_dir.path());
    QString error;
    QVERIFY2(m_services->start(&error), qPrintable(error));
    QVERIFY2(m_program.prepare(m_services->port(), &error), qPrintable(error));
    QVERIFY2(m_program.start(&error), qPrintable(error));
}

void tst_EndToEndRoad::cleanupTestCase()
{
    // The last lines of the program's log tell where a failed step left it.
    if (QTest::currentTestFailed())
        qInfo().noquote() << "program log:" << m_program.log().right(4000);
}

void tst_EndToEndRoad::snap(const QString& step)
{
    QString error;
    QVERIFY2(m_program.snap(step, &error), qPrintable(error));
}

void tst_EndToEndRoad::temporaryUserStartsAMeeting()
{
    DriverClient& driver = m_program.driver();
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("LoginMainWindow/DovHome"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/user/tmpuser"), QString("200"),
                              kStepMs);
    snap("guest-home");
    QVERIFY2(driver.click("LoginMainWindow/DovHome/btn_iTake"), qPrintable(driver.lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/screen/reportmeeting"), QString("200"),
                              kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("LoginMainWindow"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/api/v1/conference/startmeeting"),
                              QString("200"), kStepMs);
}

void tst_EndToEndRoad::peersPictureShowsInTheMeetingWindow()
{
    DriverClient& driver = m_program.driver();
    const QString view = "ProjectingWidget/ProjectScreenWidget/renderWidget";
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown(view), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver.text("ProjectingWidget/ProjectScreenWidget/projectionUserName")
                                 .endsWith("is sharing"),
                             kStepMs);
    // The peer's picture moves: what the screen shows in the view changes.
    const QPoint middle(274, 152);
    const QString first = driver.pixel(view, middle, true);
    QVERIFY(!first.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(driver.pixel(view, middle, true) != first, kStepMs);
    snap("meeting-watching");
}

void tst_EndToEndRoad::hostEndsTheMeeting()
{
    DriverClient& driver = m_program.driver();
    // The host's buttons show once the program knows this terminal is the host; the leave
    // prompt offers the host's choices only then.
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget/ProjectingStatusBar/allMute"),
                             kStepMs);
    QVERIFY2(driver.click("ProjectingWidget/ProjectingStatusBar/leave"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget/leavePrompt"), kStepMs);
    QCOMPARE(driver.text("ProjectingWidget/leavePrompt/buttonsBar/accept"), QString("结束投影"));
    snap("meeting-leave-prompt-host");
    QVERIFY2(driver.click("ProjectingWidget/leavePrompt/buttonsBar/accept"),
             qPrintable(driver.lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/screen/end"), QString("200"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("ProjectingWidget"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("LoginMainWindow/DovHome"), kStepMs);
}

void tst_EndToEndRoad::registeredUserLogsIn()
{
    DriverClient& driver = m_program.driver();
    QVERIFY2(driver.click("LoginMainWindow/DovHome/btn_login"), qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("LoginMainWindow/loginPage"), kStepMs);
    snap("login-page");
    QVERIFY2(driver.fill("LoginMainWindow/loginPage/lineEdit_username", "13800000001"),
             qPrintable(driver.lastError()));
    QVERIFY2(driver.fill("LoginMainWindow/loginPage/lineEdit_Password", "abc12345"),
             qPrintable(driver.lastError()));
    const QJsonObject password = driver.state("LoginMainWindow/loginPage/lineEdit_Password");
    QTRY_COMPARE_WITH_TIMEOUT(
        driver.state("LoginMainWindow/loginPage/lineEdit_Password").value("textLength").toInt(), 8,
        kStepMs);
    QVERIFY2(driver.click("LoginMainWindow/loginPage/btn_login_do"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("DovPersonHome"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/user/login"), QString("200"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(driver.text("DovPersonHome/label_nickName"), QString("Alice"),
                              kStepMs);
    QVERIFY(!driver.isShown("LoginMainWindow"));
    snap("person-home");
}

void tst_EndToEndRoad::joinsAScreenByNameWithItsPassword()
{
    DriverClient& driver = m_program.driver();
    QVERIFY2(driver.click("DovPersonHome/btn_seeother"), qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("LookScreenWidget/LookScreen"), kStepMs);
    QVERIFY2(driver.fill("LookScreenWidget/LookScreen/screenName", "BobScreen"),
             qPrintable(driver.lastError()));
    snap("look-screen");
    QVERIFY2(driver.click("LookScreenWidget/LookScreen/look"), qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("passwordPrompt"), kStepMs);
    snap("look-screen-password");
    QVERIFY2(driver.fill("passwordPrompt/infoPanel/input", "2468"), qPrintable(driver.lastError()));
    QVERIFY2(driver.click("passwordPrompt/buttonsBar/accept"), qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/screen/screenConfId"), QString("200"),
                              kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(
        driver.text("ProjectingWidget/ProjectScreenWidget/projectionScreenName"),
        QString("BobScreen"), kStepMs);
}

void tst_EndToEndRoad::leavesTheMeeting()
{
    DriverClient& driver = m_program.driver();
    // The host's buttons show once the program knows this terminal is the host; the leave
    // prompt offers the host's choices only then.
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget/ProjectingStatusBar/allMute"),
                             kStepMs);
    QVERIFY2(driver.click("ProjectingWidget/ProjectingStatusBar/leave"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget/leavePrompt"), kStepMs);
    QCOMPARE(driver.text("ProjectingWidget/leavePrompt/buttonsBar/stop"), QString("暂时离开"));
    QVERIFY2(driver.click("ProjectingWidget/leavePrompt/buttonsBar/stop"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("ProjectingWidget"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("DovPersonHome"), kStepMs);
}

void tst_EndToEndRoad::joinsByLinkThroughASecondStart()
{
    DriverClient& driver = m_program.driver();
    const QString link =
        QString("http://127.0.0.1:%1/joinmeeting?id=20002").arg(m_services->port());
    QCOMPARE(m_program.startAgain({link}), 0);
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/screen/screeninfo"), QString("200"),
                              kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(
        driver.text("ProjectingWidget/ProjectScreenWidget/projectionScreenName"),
        QString("BobScreen"), kStepMs);
    snap("meeting-by-link");
}

void tst_EndToEndRoad::endsTheMeetingAndLogsOut()
{
    DriverClient& driver = m_program.driver();
    const int ends = m_services->requests("/dov/v1/screen/end").size();
    // The host's buttons show once the program knows this terminal is the host; the leave
    // prompt offers the host's choices only then.
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget/ProjectingStatusBar/allMute"),
                             kStepMs);
    QVERIFY2(driver.click("ProjectingWidget/ProjectingStatusBar/leave"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget/leavePrompt"), kStepMs);
    QVERIFY2(driver.click("ProjectingWidget/leavePrompt/buttonsBar/accept"),
             qPrintable(driver.lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(m_services->requests("/dov/v1/screen/end").size(), ends + 1, kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("DovPersonHome"), kStepMs);

    QVERIFY2(driver.click("DovPersonHome/pushButton_logoutpanel"), qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("DovPersonHome/pushButton_logout"), kStepMs);
    snap("person-home-panel");
    QVERIFY2(driver.click("DovPersonHome/pushButton_logout"), qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("DovInfoPopupWidget"), kStepMs);
    snap("logout-question");
    const int guests = m_services->requests("/dov/v1/user/tmpuser").size();
    QVERIFY2(driver.click("DovInfoPopupWidget/buttonsBar/accept"), qPrintable(driver.lastError()));
    // The program forgets the account and goes on as a temporary user.
    QTRY_COMPARE_WITH_TIMEOUT(m_services->requests("/dov/v1/user/tmpuser").size(), guests + 1,
                              kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("LoginMainWindow"), kStepMs);
    QVERIFY(!driver.isShown("DovPersonHome"));
}

void tst_EndToEndRoad::closingTheLoginWindowQuits()
{
    QVERIFY2(m_program.driver().click("LoginMainWindow/toolBtnClose"),
             qPrintable(m_program.driver().lastError()));
    const int code = m_program.waitForEnd(kStepMs);
    QVERIFY2(code == 0, qPrintable(m_program.log().right(600)));
}

QTEST_GUILESS_MAIN(tst_EndToEndRoad)
#include "tst_EndToEndRoad.moc"
