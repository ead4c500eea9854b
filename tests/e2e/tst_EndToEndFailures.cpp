#include "ProgramUnderTest.h"
#include "StandInServices.h"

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
    void networkCutDuringAMeeting();

private:
    // Starts the program in a new profile pointing at the services' port.
    void startProgram();
    DriverClient& driver() { return m_program->driver(); }
    // The text of the tip shown now; empty while none is shown.
    QString shownTip();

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
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("LoginMainWindow/DovHome"), kStepMs);
    QVERIFY2(driver().click("LoginMainWindow/DovHome/btn_login"), qPrintable(driver().lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("LoginMainWindow/loginPage"), kStepMs);
    QVERIFY2(driver().fill("LoginMainWindow/loginPage/lineEdit_username", "13800000001"),
             qPrintable(driver().lastError()));
    QVERIFY2(driver().fill("LoginMainWindow/loginPage/lineEdit_Password", "wrong999"),
             qPrintable(driver().lastError()));
    QVERIFY2(driver().click("LoginMainWindow/loginPage/btn_login_do"),
             qPrintable(driver().lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/user/login"), QString("10004"),
                              kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("LoginMainWindow/loginPage"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(driver().text("LoginMainWindow/loginPage/label_loginmsg"),
                              QString("wrong account or password"), kStepMs);

    QVERIFY2(driver().fill("LoginMainWindow/loginPage/lineEdit_Password", "abc12345"),
             qPrintable(driver().lastError()));
    QVERIFY2(driver().click("LoginMainWindow/loginPage/btn_login_do"),
             qPrintable(driver().lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("DovPersonHome"), kStepMs);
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
    // The host's buttons show once the program knows this terminal is the host; the leave
    // prompt offers the host's choices only then.
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("ProjectingWidget/ProjectingStatusBar/allMute"),
                             kStepMs);
    QVERIFY2(driver().click("ProjectingWidget/ProjectingStatusBar/leave"),
             qPrintable(driver().lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("ProjectingWidget/leavePrompt"), kStepMs);
    QVERIFY2(driver().click("ProjectingWidget/leavePrompt/buttonsBar/accept"),
             qPrintable(driver().lastError()));
    // The end cannot be reported; the meeting ends for the user all the same.
    QTRY_VERIFY_WITH_TIMEOUT(!driver().isShown("ProjectingWidget"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("LoginMainWindow/DovHome"), kStepMs);
    QCOMPARE(m_services->requests("/dov/v1/screen/end").size(), 0);
}

QTEST_GUILESS_MAIN(tst_EndToEndFailures)
#include "tst_EndToEndFailures.moc"
