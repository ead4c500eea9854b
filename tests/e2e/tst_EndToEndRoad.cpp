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

private:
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
    qInfo().noquote() << "program log:" << m_program.log().right(4000);
}

void tst_EndToEndRoad::temporaryUserStartsAMeeting()
{
    DriverClient& driver = m_program.driver();
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("LoginMainWindow/DovHome"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/user/tmpuser"), QString("200"),
                              kStepMs);
    qInfo() << driver.windows();
    QVERIFY2(driver.click("LoginMainWindow/DovHome/btn_iTake"), qPrintable(driver.lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/screen/reportmeeting"), QString("200"),
                              kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("LoginMainWindow"), kStepMs);
    qInfo() << driver.windows();
}

QTEST_GUILESS_MAIN(tst_EndToEndRoad)
#include "tst_EndToEndRoad.moc"
