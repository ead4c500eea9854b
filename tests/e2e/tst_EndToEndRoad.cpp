#include "ProgramUnderTest.h"
#include "StandInServices.h"

#include <QColor>
#include <QJsonArray>
#include <QRegularExpression>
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
    void projectsItsDesktopWithoutTheOverlay();
    void watchesThePeerProjectingFullScreen();
    void drawsAnArrowAndGetsThePeersMark();
    void mutesEveryoneElse();
    void hostRolePassesToThePeer();
    void leavesAsAParticipant();
    void registeredUserLogsIn();
    void joinsAScreenByNameWithItsPassword();
    void leavesTheMeeting();
    void joinsByLinkThroughASecondStart();
    void endsTheMeetingAndLogsOut();
    void closingTheLoginWindowQuits();

private:
    // A picture of every shown window for the gallery, named after the step.
    void snap(const QString& step);
    // "#rrggbb" of the screen at a point of the desktop.
    QString screenPixel(const QPoint& point);
    // The conference requests of one operation the program made so far.
    QStringList calls(const QString& operation) const;

    QTemporaryDir m_dir;
    std::unique_ptr<StandInServices> m_services;
    ProgramUnderTest m_program;
    // Points of the desktop under the share overlay's own windows, and the projected
    // picture taken while they were shown.
    QList<QPoint> m_underOverlay;
    QImage m_projected;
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
    // In the first meeting the peer projects when the road asks: from the guest's home the
    // program goes straight to the full-screen view when somebody projects already.
    QVERIFY(m_program.setPeerProjectsAtJoin(false));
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

QString tst_EndToEndRoad::screenPixel(const QPoint& point)
{
    // The overlay's own window is never shown; it spans the desktop.
    return m_program.driver().pixel("MeetingShareWindow", point, true);
}

QStringList tst_EndToEndRoad::calls(const QString& operation) const
{
    return m_program.calls().filter(QRegularExpression("^" + operation + " "));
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
    // The peer's tile follows this terminal's own once it has joined.
    QTRY_COMPARE_WITH_TIMEOUT(
        driver.text("ProjectingWidget/ParticipantsListWidget/itemSecond/NickNameLayer"),
        QString("演示终端"), kStepMs);
    QVERIFY(m_program.orderPeer("share"));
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

void tst_EndToEndRoad::projectsItsDesktopWithoutTheOverlay()
{
    DriverClient& driver = m_program.driver();
    QVERIFY2(driver.click("ProjectingWidget/ParticipantsListWidget/projector"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget/projectPrompt"), kStepMs);
    QVERIFY2(driver.click("ProjectingWidget/projectPrompt/buttonsBar/accept"),
             qPrintable(driver.lastError()));
    // The host's request is granted at once: the overlay shows in its projecting mode.
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("MeetingShareBallWidget"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("ProjectingWidget"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("MeetingShareWld/stopPBtn"), kStepMs);
    QVERIFY(!driver.isShown("MeetingShareWld/quitAllPBtn"));
    QTRY_COMPARE_WITH_TIMEOUT(calls("IndSendAssistVideoOn").size(), 1, kStepMs);
    snap("overlay-projecting");

    // The ball and the orange ring round the desktop are on the screen but not in what
    // the peer gets.
    const QJsonArray ball = driver.state("MeetingShareBallWidget").value("geometry").toArray();
    m_underOverlay = {
        QPoint(ball[0].toInt() + ball[2].toInt() / 2, ball[1].toInt() + ball[3].toInt() / 2),
        QPoint(1917, 540)};
    QStringList onScreen;
    for (const QPoint& point : qAsConst(m_underOverlay))
        onScreen << screenPixel(point);
    m_projected = m_program.nextProjectedPicture(kStepMs);
    QCOMPARE(m_projected.size(), QSize(1920, 1080));
    for (int i = 0; i < m_underOverlay.size(); ++i)
        QVERIFY2(QColor(m_projected.pixel(m_underOverlay.at(i))).name() != onScreen.at(i),
                 qPrintable(onScreen.at(i)));
}

void tst_EndToEndRoad::watchesThePeerProjectingFullScreen()
{
    DriverClient& driver = m_program.driver();
    QVERIFY2(driver.click("MeetingShareWld/stopPBtn"), qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("MeetingShareBallWidget"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(calls("IndSendAssistVideoOff").size(), 1, kStepMs);
    // Without the overlay the screen shows what the projected picture showed there.
    for (const QPoint& point : qAsConst(m_underOverlay))
        QTRY_COMPARE_WITH_TIMEOUT(screenPixel(point), QColor(m_projected.pixel(point)).name(),
                                  kStepMs);

    QVERIFY(m_program.orderPeer("share"));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget/ProjectScreenWidget/fullScreen"),
                             kStepMs);
    const QString view = "ProjectingWidget/ProjectScreenWidget/renderWidget";
    const QPoint middle(274, 152);
    const QString inWindow = driver.pixel(view, middle, true);
    QTRY_VERIFY_WITH_TIMEOUT(driver.pixel(view, middle, true) != inWindow, kStepMs);

    QVERIFY2(driver.click("ProjectingWidget/ProjectScreenWidget/fullScreen"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("MeetingShareBallWidget"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("ProjectingWidget"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("MeetingShareWld/quitAllPBtn"), kStepMs);
    QVERIFY(!driver.isShown("MeetingShareWld/stopPBtn"));
    // The peer's moving picture covers the desktop.
    const QPoint centre(960, 540);
    const QString fullScreen = screenPixel(centre);
    QTRY_VERIFY_WITH_TIMEOUT(screenPixel(centre) != fullScreen, kStepMs);
    snap("overlay-watching");
}

void tst_EndToEndRoad::drawsAnArrowAndGetsThePeersMark()
{
    DriverClient& driver = m_program.driver();
    // The ball opens the bar with the palette.
    QVERIFY2(driver.click("MeetingShareBallWidget"), qPrintable(driver.lastError()));
    QVERIFY2(driver.click("MeetingShareWld/arrowBtn"), qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("markCanvas"), kStepMs);
    // A red arrow (the pen's colour before another is chosen) to the right. The marks are
    // read from their own view: without a compositing manager the drawing surface, meant
    // to be all but transparent, covers them on the screen.
    QVERIFY2(driver.drag("markCanvas", QPoint(400, 300), QPoint(800, 300)),
             qPrintable(driver.lastError()));
    const QPoint onOwnArrow(790, 300);
    QCOMPARE(driver.pixel("markView", onOwnArrow, false), QString("#ff0000"));
    QTRY_COMPARE_WITH_TIMEOUT(calls("IndSendAssistVideoLabel").size(), 1, kStepMs);
    const QStringList sent = calls("IndSendAssistVideoLabel").first().split(' ');
    // Added (1), an arrow (1), red, from its start to its tip, on a screen of 1920 x 1080.
    QCOMPARE(sent.mid(3, 2), QStringList({"1", "1"}));
    QCOMPARE(sent.at(6), QString("255000000"));
    QCOMPARE(sent.mid(8), QStringList({"400", "300", "800", "300", "1920", "1080"}));
    // A watcher's stroke goes again after a while; it lives on at the projector's.
    QTRY_VERIFY_WITH_TIMEOUT(driver.pixel("markView", onOwnArrow, false) != "#ff0000", kStepMs);

    // The peer's blue arrow further down stays.
    QVERIFY(m_program.orderPeer("mark 1 1 4 255 1 400 700 1000 700 1920 1080"));
    QTRY_COMPARE_WITH_TIMEOUT(driver.pixel("markView", QPoint(990, 700), false), QString("#0000ff"),
                              kStepMs);
    snap("overlay-watching-marks");
    QString error;
    QVERIFY2(m_program.snapPainted("overlay-watching-marks", "markView", &error),
             qPrintable(error));

    QVERIFY2(driver.click("MeetingShareBallWidget"), qPrintable(driver.lastError()));
    QVERIFY2(driver.click("MeetingShareWld/quitAllPBtn"), qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("markCanvas"), kStepMs);
}

void tst_EndToEndRoad::mutesEveryoneElse()
{
    DriverClient& driver = m_program.driver();
    // The peer's microphone is open.
    const QString peer = "ProjectingWidget/ParticipantsListWidget/itemSecond";
    QVERIFY(!driver.isShown(peer + "/MicStateLayer"));
    QVERIFY2(driver.click("ProjectingWidget/ProjectingStatusBar/allMute"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown(peer + "/MicStateLayer"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget/ProjectingStatusBar/allUnMute"),
                             kStepMs);
    QVERIFY(!driver.isShown("ProjectingWidget/ProjectingStatusBar/allMute"));
    const QStringList muteAll = calls("ReqMuteAll");
    QCOMPARE(muteAll.size(), 1);
    QVERIFY2(muteAll.first().endsWith(" 1"), qPrintable(muteAll.first()));
    snap("meeting-participants");

    // The host is asked whether to end the meeting or step out of it.
    QVERIFY2(driver.click("ProjectingWidget/ProjectingStatusBar/leave"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget/leavePrompt"), kStepMs);
    QCOMPARE(driver.text("ProjectingWidget/leavePrompt/buttonsBar/accept"), QString("结束投影"));
    QVERIFY(driver.isShown("ProjectingWidget/leavePrompt/buttonsBar/stop"));
    snap("meeting-leave-prompt-host");
    QVERIFY2(driver.click("ProjectingWidget/leavePrompt/buttonsBar/reject"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("ProjectingWidget/leavePrompt"), kStepMs);
}

void tst_EndToEndRoad::hostRolePassesToThePeer()
{
    DriverClient& driver = m_program.driver();
    QVERIFY(m_program.orderPeer("chair"));
    QTRY_COMPARE_WITH_TIMEOUT(
        driver.text("ProjectingWidget/ParticipantsListWidget/itemSecond/HostTagLayer"),
        QString("(主持人)"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("ProjectingWidget/ProjectingStatusBar/allUnMute"),
                             kStepMs);
    QVERIFY(!driver.isShown("ProjectingWidget/ProjectingStatusBar/allMute"));
    QCOMPARE(driver.text("ProjectingWidget/ProjectingStatusBar/leave"), QString("离开"));
}

void tst_EndToEndRoad::leavesAsAParticipant()
{
    DriverClient& driver = m_program.driver();
    QVERIFY2(driver.click("ProjectingWidget/ProjectingStatusBar/leave"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget/leavePrompt"), kStepMs);
    QCOMPARE(driver.text("ProjectingWidget/leavePrompt/buttonsBar/accept"), QString("离开"));
    QVERIFY(!driver.isShown("ProjectingWidget/leavePrompt/buttonsBar/stop"));
    snap("meeting-leave-prompt-member");
    QVERIFY2(driver.click("ProjectingWidget/leavePrompt/buttonsBar/accept"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("ProjectingWidget"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("LoginMainWindow/DovHome"), kStepMs);
    // Left, not ended: the meeting goes on for the peer.
    QCOMPARE(calls("ReqExitConf").size(), 1);
    QCOMPARE(calls("ReqChairEndConf").size(), 0);
    QVERIFY(m_program.setPeerProjectsAtJoin(true));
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
